import type { Locale } from "./locale";

// Formatters are costly to build; the two the pages use are kept.
const longDateFormats: Record<Locale, Intl.DateTimeFormat> = {
  en: new Intl.DateTimeFormat("en-GB", { weekday: "long", day: "numeric", month: "long" }),
  he: new Intl.DateTimeFormat("he-IL", { weekday: "long", day: "numeric", month: "long" }),
};

/** Weekday, day of the month and month, written out in the locale's own way (local time). */
export function longDate(date: Date, locale: Locale): string {
  return longDateFormats[locale].format(date);
}
