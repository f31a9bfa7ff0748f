import type { Locale } from "./locale";

/**
 * The language tag of each locale, for Intl and the web engine: en-GB writes the day before
 * the month and times in 24 hours, like the rest of the interface.
 */
export const languageTags: Record<Locale, string> = { en: "en-GB", he: "he-IL" };

/**
 * Weekday, day of the month and month, written out in the locale's own way,
 * in local time. The formatter is made per call: one kept from start-up would
 * keep the time zone of start-up after the system's zone changes.
 */
export function longDate(date: Date, locale: Locale): string {
  return new Intl.DateTimeFormat(languageTags[locale], {
    weekday: "long",
    day: "numeric",
    month: "long",
  }).format(date);
}
