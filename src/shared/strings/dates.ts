import type { Locale } from "./locale";

const INTL_LOCALES: Record<Locale, string> = { en: "en-GB", he: "he-IL" };

/**
 * Weekday, day of the month and month, written out in the locale's own way,
 * in local time. The formatter is made per call: one kept from start-up would
 * keep the time zone of start-up after the system's zone changes.
 */
export function longDate(date: Date, locale: Locale): string {
  return new Intl.DateTimeFormat(INTL_LOCALES[locale], {
    weekday: "long",
    day: "numeric",
    month: "long",
  }).format(date);
}
