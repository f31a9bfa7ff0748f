import type { RepeatFrequency, RepeatRule, RepeatWeekday } from "./rule";

const START_LINE = /^DTSTART;TZID=([A-Za-z0-9_+\-/]+):(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})$/;
const UNTIL_VALUE = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/;
const WEEKDAY_ITEM = /^(-1|[1-5])?(SU|MO|TU|WE|TH|FR|SA)$/;
const WEEKDAY_CODES = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];
const FREQUENCIES: readonly string[] = ["DAILY", "WEEKLY", "MONTHLY"] satisfies RepeatFrequency[];
const KEYS = new Set(["FREQ", "INTERVAL", "BYDAY", "BYMONTHDAY", "COUNT", "UNTIL"]);

/**
 * Reads the server's two-line DTSTART/RRULE text. Anything outside the
 * grammar gives null, and so does a calendar date that does not exist
 * (month 13, 31 April, 29 February of a common year): the views would
 * otherwise show a rolled-over or invalid date.
 */
export function parseRepeatRule(text: string | null | undefined): RepeatRule | null {
  if (typeof text !== "string") return null;
  const lines = text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "");
  if (lines.length !== 2) return null;
  const start = readStart(lines[0]!);
  const parts = readRuleParts(lines[1]!);
  if (!start || !parts) return null;

  const freq = parts.get("FREQ");
  if (freq === undefined || !FREQUENCIES.includes(freq)) return null;
  const monthly = freq === "MONTHLY";

  const interval = readWhole(parts.get("INTERVAL"), 1, 99, 1);
  const count = readWhole(parts.get("COUNT"), 1, 1000, null);
  const byDay = readWeekdays(parts.get("BYDAY"), monthly);
  const byMonthDay = readMonthDays(parts.get("BYMONTHDAY"), monthly);
  const until = readUntil(parts.get("UNTIL"));
  if (interval === undefined || count === undefined || !byDay || !byMonthDay || until === undefined) {
    return null;
  }
  return { freq: freq as RepeatFrequency, interval, byDay, byMonthDay, until, count, start };
}

function readStart(line: string): RepeatRule["start"] | null {
  const m = START_LINE.exec(line);
  if (!m) return null;
  const [, timeZone, year, month, day, hour, minute] = m as unknown as string[];
  if (!isCalendarDate(year!, month!, day!) || !isClockTime(hour!, minute!)) return null;
  return { date: `${year}-${month}-${day}`, time: `${hour}:${minute}`, timeZone: timeZone! };
}

function readRuleParts(line: string): Map<string, string> | null {
  if (!line.startsWith("RRULE:")) return null;
  const parts = new Map<string, string>();
  for (const part of line.slice("RRULE:".length).split(";")) {
    const pieces = part.split("=");
    if (pieces.length !== 2) return null;
    const [key, value] = pieces as [string, string];
    if (key === "" || !KEYS.has(key) || parts.has(key)) return null;
    parts.set(key, value);
  }
  return parts;
}

/** undefined when present but not a whole number in range. */
function readWhole<D>(
  value: string | undefined,
  min: number,
  max: number,
  fallback: D,
): number | D | undefined {
  if (value === undefined) return fallback;
  if (!/^\d+$/.test(value)) return undefined;
  const n = Number(value);
  return n >= min && n <= max ? n : undefined;
}

function readWeekdays(value: string | undefined, monthly: boolean): RepeatWeekday[] | null {
  if (value === undefined) return [];
  const days: RepeatWeekday[] = [];
  for (const item of value.split(",")) {
    const m = WEEKDAY_ITEM.exec(item);
    if (!m) return null;
    const nth = m[1] === undefined ? null : Number(m[1]);
    if (nth !== null && !monthly) return null;
    days.push({ day: WEEKDAY_CODES.indexOf(m[2]!), nth });
  }
  return days;
}

function readMonthDays(value: string | undefined, monthly: boolean): number[] | null {
  if (value === undefined) return [];
  if (!monthly) return null;
  const days: number[] = [];
  for (const item of value.split(",")) {
    const day = readWhole(item, 1, 31, undefined);
    if (day === undefined) return null;
    days.push(day);
  }
  return days;
}

/** null when absent, undefined when unreadable. */
function readUntil(value: string | undefined): string | null | undefined {
  if (value === undefined) return null;
  const m = UNTIL_VALUE.exec(value);
  if (!m) return undefined;
  const [, year, month, day, hour, minute, second] = m as unknown as string[];
  if (!isCalendarDate(year!, month!, day!) || !isClockTime(hour!, minute!) || Number(second) > 59) {
    return undefined;
  }
  return `${year}-${month}-${day}T${hour}:${minute}:${second}.000Z`;
}

function isCalendarDate(year: string, month: string, day: string): boolean {
  const y = Number(year);
  const m = Number(month);
  const d = Number(day);
  return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

function isClockTime(hour: string, minute: string): boolean {
  return Number(hour) <= 23 && Number(minute) <= 59;
}

const MONTH_LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

/** Days of a month (1 … 12) of the Gregorian calendar. */
function daysInMonth(year: number, month: number): number {
  const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
  return month === 2 && leap ? 29 : MONTH_LENGTHS[month - 1]!;
}
