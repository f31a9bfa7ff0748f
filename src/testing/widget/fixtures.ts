// States the widget tests start from: each test changes what it is about.
import type { HubState } from "../../shared/hub-rpc";
import { initialLive, type LiveState } from "../../shared/live-state";
import type { NowItem, NowNext } from "../../shared/model";
import { ulid } from "../model-fixtures";
import { defaultAppearance } from "../../shared/theme";
import { parseWidgets } from "../../shared/widgets";

export const T0 = new Date("2026-12-16T10:00:00.000Z");
export const later = (ms: number) => new Date(T0.getTime() + ms);

export const TASK = ulid(1);
export const REMINDER = ulid(2);
export const SESSION = ulid(3);

export function nowItem(fields: Partial<NowItem> = {}): NowItem {
  return {
    kind: "task",
    id: TASK,
    title: "Call the bank",
    startsAt: null,
    leaveAt: null,
    estimateMin: null,
    ...fields,
  };
}

export function summary(fields: Partial<NowNext> = {}): NowNext {
  return {
    now: nowItem(),
    next: null,
    focus: null,
    openReminder: null,
    mode: "normal",
    reason: "",
    computedAt: T0.toISOString(),
    ...fields,
  };
}

/** Connected, with this summary folded in at T0. */
export function live(fields: Partial<LiveState> = {}, nowNext: NowNext | null = summary()): LiveState {
  return {
    ...initialLive(T0, nowNext),
    connected: true,
    downSince: null,
    awaitingGreeting: false,
    syncedAt: T0.toISOString(),
    ...fields,
  };
}

export function hubState(fields: Partial<HubState> = {}): HubState {
  return {
    paired: true,
    serverUrl: "http://127.0.0.1:8787",
    live: live(),
    clickThrough: false,
    opacity: 1,
    quietUntil: null,
    queued: 0,
    snoozeShortMin: 15,
    breakdownRequest: null,
    locale: "en",
    appearance: defaultAppearance,
    mainRequest: null,
    widgets: parseWidgets(null),
    ...fields,
  };
}
