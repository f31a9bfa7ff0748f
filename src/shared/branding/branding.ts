import type { Locale } from "../model/enums";

export interface Branding {
  readonly name: Readonly<Record<Locale, string>>;
  /** The product name in two parts: the wordmark paints the second in the brand gradient. */
  readonly wordmark: readonly [string, string];
  readonly tagline: Readonly<Record<Locale, string>>;
  readonly mascot: { readonly enabled: boolean };
  readonly supportEmail: string;
  /** The server the sign-in form offers when none is stored: where `make run` starts the stand-in. */
  readonly defaultServerUrl: string;
}

export const branding: Branding = {
  name: { he: "Korvane", en: "Korvane" },
  wordmark: ["Kor", "vane"],
  tagline: { he: "היום שלך, צעד אחר צעד", en: "Your day, one step at a time" },
  mascot: { enabled: true },
  supportEmail: "support@korvane.example",
  defaultServerUrl: "http://127.0.0.1:8787",
};
