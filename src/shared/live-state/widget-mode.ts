import type { NowMode } from "../model";
import { openReminderAlert } from "./alert";
import type { LiveState } from "./types";

/** How long the connection may be down before the widgets show it. */
export const OFFLINE_AFTER_MS = 30_000;

/** When the widgets count as offline if the connection stays down (ms since the epoch), or null while it is up. */
export function offlineFrom(state: LiveState): number | null {
  if (state.connected || state.downSince === null) return null;
  return Date.parse(state.downSince) + OFFLINE_AFTER_MS;
}

/** The display mode of the widgets. */
export function widgetMode(state: LiveState, now: Date): NowMode {
  const offline = offlineFrom(state);
  if (offline !== null && now.getTime() > offline) return "offline";
  const mode = state.nowNext?.mode ?? "normal";
  // A reminder handled here no longer colours the widgets.
  if ((mode === "critical" || mode === "important") && openReminderAlert(state) === null) return "normal";
  return mode;
}
