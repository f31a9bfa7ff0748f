// The web engine's own texts and formats follow the interface's language, not the
// system's: a date-time field orders its day and month, and Intl formats, as the pages
// read. The hub owns the locale, so it tells the shell at start and on every change.

import type { Locale } from "../../shared/model";
import { languageTags } from "../../shared/strings";

/** Gives a listener of the locale that sends each new one to `setLanguage` once. */
export function engineLanguageFollower(
  setLanguage: (tag: string) => Promise<void>,
): (locale: Locale) => void {
  let sent: Locale | null = null;
  return (locale) => {
    if (locale === sent) return;
    sent = locale;
    setLanguage(languageTags[locale]).catch((err: unknown) => console.error("engine language not set", err));
  };
}
