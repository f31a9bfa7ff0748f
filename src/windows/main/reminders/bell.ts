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

/**
 * The bell's accessible name and tooltip: when it fires and how loud. A waiting bell's name
 * ends with what it shows, so that the name holds the visible text (one says it to a screen
 * reader or to voice control as it reads).
 */
export function bellLabel(reminder: Reminder, now: Date): string {
  const label = strings.reminderBell(relativeWhen(reminder.fireAt, now), strings.levels[reminder.level]);
  return isWaitingReminder(reminder) ? `${label} · ${strings.waitingForAck}` : label;
}
