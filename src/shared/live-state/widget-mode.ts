import type { NowMode } from "../model";
import { openReminderAlert } from "./alert";
import type { LiveState } from "./types";

/** How long the connection may be down before the widgets show it. */
export const OFFLINE_AFTER_MS = 30_000;

/** The display mode of the widgets. */
export function widgetMode(state: LiveState, now: Date): NowMode {
  if (
    !state.connected &&
    state.downSince !== null &&
    now.getTime() - Date.parse(state.downSince) > OFFLINE_AFTER_MS
  ) {
    return "offline";
  }
  const mode = state.nowNext?.mode ?? "normal";
  // A reminder handled here no longer colours the widgets.
  if ((mode === "critical" || mode === "important") && openReminderAlert(state) === null) return "normal";
  return mode;
}
