// Where the now line falls in the day's list and what a row's time and
// reminder chips read. Nothing here reads the clock: callers pass `now`.
import type { AgendaItem } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";

type Timed = Pick<AgendaItem, "at" | "allDay">;

/**
 * The index of the row the now line goes before: the first timed item strictly
 * later than now; the list's length when every item is all-day or past (the
 * line closes the list); null for an empty day (no line at all).
 */
export function nowMarkerIndex(items: readonly Timed[], now: Date): number | null {
  if (items.length === 0) return null;
  const nowMs = now.getTime();
  const next = items.findIndex((item) => !item.allDay && Date.parse(item.at) > nowMs);
  return next === -1 ? items.length : next;
}

/** "All day", "09:00" or "09:00 – 10:30". */
export function timeText(item: Pick<AgendaItem, "at" | "endsAt" | "allDay">): string {
  if (item.allDay) return strings.allDay;
  const start = formatTime(item.at);
  return item.endsAt ? `${start} – ${formatTime(item.endsAt)}` : start;
}

/** A bare bell for a reminder at the item's own time, else the bell with the reminder's time. */
export function reminderChipText(itemAt: string, fireAt: string): string {
  return Date.parse(fireAt) === Date.parse(itemAt) ? "🔔" : strings.leaveReminder(formatTime(fireAt));
}
