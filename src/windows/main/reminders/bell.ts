// What one reminder's bell says.

import type { Reminder } from "../../../shared/model";
import { strings } from "../../../shared/strings";
import { isWaitingReminder, relativeWhen } from "../../../shared/lists";

/**
 * The bell's text: that it waits for an answer; a bare bell when it fires at
 * the row's own time (the row shows that time already); else when it fires.
 */
export function bellText(reminder: Reminder, now: Date, rowTime: string | null): string {
  if (isWaitingReminder(reminder)) return `🔔 ${strings.waitingForAck}`;
  if (rowTime !== null && Date.parse(rowTime) === Date.parse(reminder.fireAt)) return "🔔";
  return `🔔 ${relativeWhen(reminder.fireAt, now)}`;
}

/** The bell's accessible name and tooltip: when it fires and how loud. */
export function bellLabel(reminder: Reminder, now: Date): string {
  return strings.reminderBell(relativeWhen(reminder.fireAt, now), strings.levels[reminder.level]);
}
