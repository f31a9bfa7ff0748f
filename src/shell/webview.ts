// Page-side binding of the shell's web-view service: what every page shares in the engine.

import { invoke } from "./core";

/**
 * The language the web engine uses for its own texts and formats in every page (the
 * order of a date-time field, Intl's default), as a language tag ("he-IL").
 */
export function setEngineLanguage(language: string): Promise<void> {
  return invoke<void>("webview.set_language", { language });
}
