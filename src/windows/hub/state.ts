// The hub's state as it starts: rebuilt from the shared store at every start
// of the hub page, except what lives only in its memory.

import type { HubState } from "../../shared/hub-rpc";
import { initialLive } from "../../shared/live-state";
import { NowNext } from "../../shared/model";
import {
  type KvStore,
  readJson,
  readOpacity,
  readSnoozeShortMin,
  storageKeys,
} from "../../shared/platform/kv-store";
import { isLocale } from "../../shared/strings";
import { parseAppearance } from "../../shared/theme";
import { parseWidgets } from "../../shared/widgets";

export const minOpacity = 0.4;

/** Limited to 0.4 .. 1. */
export function clampOpacity(value: number): number {
  return Math.min(1, Math.max(minOpacity, value));
}

/** The cached summary, when it still reads as one. */
export function cachedNowNext(kv: KvStore): NowNext | null {
  return readJson(kv, storageKeys.nowNextCache, (value) => NowNext.parse(value));
}

export function initialHubState(kv: KvStore, now: Date, queued: number): HubState {
  const locale = kv.get(storageKeys.locale);
  return {
    paired: false,
    serverUrl: kv.get(storageKeys.serverUrl),
    live: initialLive(now, cachedNowNext(kv)),
    clickThrough: false,
    opacity: readOpacity(kv),
    quietUntil: null,
    queued,
    snoozeShortMin: readSnoozeShortMin(kv),
    breakdownRequest: null,
    locale: isLocale(locale) ? locale : "he",
    appearance: parseAppearance(kv.get(storageKeys.appearance)),
    mainRequest: null,
    widgets: parseWidgets(kv.get(storageKeys.widgets)),
  };
}
