// Which reminders still count, and which wait for an answer.
import type { Reminder } from "../model";

/** Not yet answered, expired or cancelled. */
export function isActiveReminder(reminder: Reminder): boolean {
  return reminder.state === "pending" || reminder.state === "sent" || reminder.state === "escalating";
}

/** Fired and not yet answered. */
export function isWaitingReminder(reminder: Reminder): boolean {
  return reminder.state === "sent" || reminder.state === "escalating";
}

/** The waiting reminders: critical ones first, then the rest; newest first within each. */
export function waitingReminders(reminders: readonly Reminder[]): Reminder[] {
  const rank = (r: Reminder) => (r.level === "critical" ? 0 : 1);
  return reminders
    .filter(isWaitingReminder)
    .sort((a, b) => rank(a) - rank(b) || Date.parse(b.fireAt) - Date.parse(a.fireAt));
}

/** Earliest first. */
export function byFireAt(a: Reminder, b: Reminder): number {
  return Date.parse(a.fireAt) - Date.parse(b.fireAt);
}
