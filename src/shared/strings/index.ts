import { en, type Dictionary } from "./en";
import { he } from "./he";
import type { Locale } from "./locale";

export type { Dictionary, DayPart, NotSavedReason } from "./en";
export { detectLocale, isLocale, locales, type Direction } from "./locale";
export type { Locale } from "./locale";
export { joinList, joinListHebrew, ordinal } from "./grammar";
export { isolate } from "./isolate";
export { lineAround, lineText, pageText, userText, type LineWithUserText } from "./user-text";
export { languageTags } from "./dates";

/** Both dictionaries, by locale. */
export const dictionaries: Readonly<Record<Locale, Dictionary>> = { he, en };

/** The snooze presets offered as buttons, in order (each labelled by `snoozeLabel`). */
export const snoozeChoices = ["short", "1h", "tomorrow"] as const;
export type SnoozeChoicePreset = (typeof snoozeChoices)[number];

// Each page has its own copy of this module and so its own locale; pages start in Hebrew.
let current: Locale = "he";

export function currentLocale(): Locale {
  return current;
}

/** Makes the locale current and sets the page root's language and writing direction. */
export function switchLocale(locale: Locale): void {
  current = locale;
  if (typeof document === "undefined") return;
  const root = document.documentElement;
  if (root.lang !== locale) root.lang = locale;
  const dir = dictionaries[locale].dir;
  if (root.dir !== dir) root.dir = dir;
}

/**
 * The page's texts in its current locale. Each read answers from the dictionary
 * current at that moment, so views read again when they render.
 */
export const strings: Dictionary = new Proxy({} as Dictionary, {
  get: (_target, key) => Reflect.get(dictionaries[current], key),
  has: (_target, key) => Reflect.has(dictionaries[current], key),
  ownKeys: () => Reflect.ownKeys(dictionaries[current]),
  getOwnPropertyDescriptor: (_target, key) => {
    const descriptor = Reflect.getOwnPropertyDescriptor(dictionaries[current], key);
    // The proxy's target is an empty extensible object, so members must report as configurable.
    return descriptor && { ...descriptor, configurable: true };
  },
});
