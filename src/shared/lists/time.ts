// Times relative to a given now. Nothing here reads the clock: callers pass `now`.
import { formatTime } from "../platform/format";
import { strings } from "../strings";

const DAY_MS = 86_400_000;

/** Local midnight at the start of the time's calendar day, `days` days later. */
export function localMidnight(time: Date, days = 0): Date {
  return new Date(time.getFullYear(), time.getMonth(), time.getDate() + days);
}

export interface DayRange {
  from: string;
  to: string;
}

/** The local calendar day of `time`, 23 or 25 hours long on a daylight-saving change. */
export function dayRange(time: Date): DayRange {
  return { from: localMidnight(time).toISOString(), to: localMidnight(time, 1).toISOString() };
}

/** Calendar days from now's local date to the time's local date. */
function calendarDays(time: Date, now: Date): number {
  return Math.round((localMidnight(time).getTime() - localMidnight(now).getTime()) / DAY_MS);
}

/** "Today 09:15", "Tomorrow 09:15", "on Friday 09:15", "on 3 Jan 09:15", in the page's locale. */
export function relativeWhen(iso: string, now: Date): string {
  const time = new Date(iso);
  const clock = formatTime(iso);
  const days = calendarDays(time, now);
  if (days === 0) return `${strings.today} ${clock}`;
  if (days === 1) return `${strings.tomorrow} ${clock}`;
  if (days === -1) return `${strings.yesterday} ${clock}`;
  if (days >= 2 && days <= 6) return strings.onDay(time.getDay(), clock);
  return strings.onDate(time, clock);
}

const two = (n: number) => String(n).padStart(2, "0");

/** The local date and time as a date-and-time field's value ("2026-12-16T09:05"), or "". */
export function toLocalInput(iso: string | null | undefined): string {
  if (!iso) return "";
  const t = new Date(iso);
  if (Number.isNaN(t.getTime())) return "";
  return `${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}T${two(t.getHours())}:${two(t.getMinutes())}`;
}

const WEEK_MINUTES = 10_080;

/** Whole minutes (rounded up) until `target`, within seven days; null when past, present, invalid or further. */
export function minutesUntil(target: Date, now: Date): number | null {
  const ms = target.getTime() - now.getTime();
  if (!Number.isFinite(ms) || ms <= 0) return null;
  const minutes = Math.ceil(ms / 60_000);
  return minutes <= WEEK_MINUTES ? minutes : null;
}
