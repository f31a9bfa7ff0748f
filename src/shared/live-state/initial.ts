import type { NowNext } from "../model";
import type { LiveState } from "./types";

/** The state before any connection: down since `now`, waiting for the server's greeting. */
export function initialLive(now: Date, cachedNowNext: NowNext | null): LiveState {
  return {
    nowNext: cachedNowNext,
    syncedAt: null,
    connected: false,
    downSince: now.toISOString(),
    awaitingGreeting: true,
    alert: null,
    knownActions: {},
    resolved: {},
    pulse: 0,
    changes: 0,
    focusQuestion: null,
  };
}
