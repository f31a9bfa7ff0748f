import type { AckAction, ReminderLevel } from "../model";
import { entry } from "./maps";
import type { LiveAlert, LiveState } from "./types";

/** The actions of a reminder for which none were announced. */
export const defaultAckActions: readonly AckAction[] = Object.freeze(["done", "snooze"]);

/** Whether a reminder at this level and step takes the alert window. */
export function needsAlert(level: ReminderLevel, step: number): boolean {
  return level === "critical" || step >= 2;
}

/** What `reminder.fired` announced for the reminder, or the defaults. */
export function actionsFor(state: Pick<LiveState, "knownActions">, reminderId: string): AckAction[] {
  return [...(entry(state.knownActions, reminderId) ?? defaultAckActions)];
}

/**
 * The alert for the summary's open reminder, whatever its level, or null when
 * there is none or it was handled lately.
 */
export function openReminderAlert(state: LiveState): LiveAlert | null {
  const open = state.nowNext?.openReminder;
  if (!open || entry(state.resolved, open.id) !== undefined) return null;
  return {
    reminderId: open.id,
    message: open.message,
    level: open.level,
    step: open.step,
    actions: actionsFor(state, open.id),
  };
}
