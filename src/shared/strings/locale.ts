import type { Locale } from "../model/enums";
import { locales as localeList } from "../model/vocabulary";

export type { Locale };

/** The interface languages, in their stored order; Hebrew is the default. */
export const locales: readonly Locale[] = localeList;
export type Direction = "rtl" | "ltr";

export function isLocale(value: unknown): value is Locale {
  return locales.includes(value as Locale);
}

// "he" or the old code "iw" as a whole first subtag: "he-IL" yes, "he_IL" and "hebrew" no.
const HEBREW_TAG = /^(?:he|iw)(?![A-Za-z0-9_])/i;

/** The locale to start with, from the system's language tag (navigator.language). */
export function detectLocale(tag?: string | null): Locale {
  const text = (tag ?? "").trim();
  if (text === "" || HEBREW_TAG.test(text)) return "he";
  return "en";
}
