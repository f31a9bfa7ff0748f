// The command language of the quick-capture window and the main window's
// palette: one short line, in English or Hebrew, read as one of six commands.

import type { ViewId } from "../views";

export type ParsedCommand =
  | { kind: "focus"; minutes: number | null }
  | { kind: "stopFocus" }
  | { kind: "plan" }
  | { kind: "open"; view: ViewId }
  | { kind: "ask"; text: string }
  | { kind: "capture"; text: string };

/** The words after a slash that open a view. */
export const viewAliases: Readonly<Record<string, ViewId>> = Object.freeze({
  home: "home",
  בית: "home",
  today: "today",
  היום: "today",
  tasks: "tasks",
  משימות: "tasks",
  dump: "braindump",
  braindump: "braindump",
  פריקה: "braindump",
  inbox: "inbox",
  notes: "notes",
  פתקים: "notes",
  coach: "coach",
  chat: "coach",
  שיחה: "coach",
  settings: "settings",
  הגדרות: "settings",
});

export const FOCUS_MINUTES_MIN = 1;
export const FOCUS_MINUTES_MAX = 240;

/**
 * The first number actually given, when it is a whole number of minutes a
 * focus can last; null otherwise (the server then chooses the length).
 */
export function commandMinutes(...numbers: readonly (number | null | undefined)[]): number | null {
  const first = numbers.find((n) => n !== null && n !== undefined);
  if (first === undefined || first === null) return null;
  return Number.isInteger(first) && first >= FOCUS_MINUTES_MIN && first <= FOCUS_MINUTES_MAX ? first : null;
}

const englishUnit = "(?:minutes|minute|mins|min)";
const hebrewUnit = "דק(?:ות|'|׳)?";
const hebrewFocus = "(?:פוקוס|ריכוז)";

// Each phrase matches the whole normalised text; numbers are one to three digits.
const focusPhrases: readonly RegExp[] = [
  new RegExp(
    `^(?:start )?(?:an? )?(?:(\\d{1,3})[ -]*${englishUnit}?[ -]+)?focus(?: session)?` +
      `(?: (?:for )?(\\d{1,3}) ?${englishUnit}?)?$`,
    "i",
  ),
  new RegExp(`^(?:(?:להתחיל|התחל) )?${hebrewFocus}(?: של)?(?: (\\d{1,3}) ?(?:${hebrewUnit})?)?$`),
  new RegExp(`^(?:להתחיל )?(\\d{1,3}) ?${hebrewUnit} (?:של )?${hebrewFocus}$`),
];

const stopPhrases: readonly RegExp[] = [
  /^(?:stop|end) (?:the )?focus(?: session)?$/i,
  new RegExp(`^(?:לעצור|לסיים|עצור) (?:את )?ה?${hebrewFocus}$`),
];

const planPhrases: readonly RegExp[] = [
  /^(?:help me )?plan my day$/i,
  /^(?:עזרה ב|תעזור לי ל|לעזור לי ל)?(?:תכנן|לתכנן|תכנון) (?:את )?ה?יום$/,
];

const questionOpenings: readonly RegExp[] = [
  /^(?:what|how|why|when|which|should|can you|could you|i do not know|i don['’]?t know)(?![A-Za-z0-9_])/i,
  /^(?:מה|איך|למה|מתי|איזה|כדאי|אני לא (?:יודע|יודעת))(?: |$)/,
];

function normalise(text: string): string {
  return text.trim().replace(/\s+/g, " ");
}

function number(digits: string | undefined): number | undefined {
  return digits === undefined ? undefined : Number(digits);
}

function slashCommand(text: string): ParsedCommand | null {
  const match = /^\/([^ ]+)(?: (.*))?$/.exec(text);
  if (!match) return null;
  const word = match[1]!.toLowerCase();
  const rest = match[2];
  switch (word) {
    case "focus":
    case "פוקוס":
      return { kind: "focus", minutes: commandMinutes(number(/\d+/.exec(rest ?? "")?.[0])) };
    case "plan":
    case "תכנון":
      return { kind: "plan" };
    case "ask":
    case "שאלה":
      return rest ? { kind: "ask", text: rest } : { kind: "open", view: "coach" };
  }
  // Own members only: "/constructor" is no view.
  return Object.hasOwn(viewAliases, word) ? { kind: "open", view: viewAliases[word]! } : null;
}

function focusPhrase(text: string): ParsedCommand | null {
  for (const phrase of focusPhrases) {
    const match = phrase.exec(text);
    if (match) return { kind: "focus", minutes: commandMinutes(number(match[1]), number(match[2])) };
  }
  return null;
}

const matchesAny = (phrases: readonly RegExp[], text: string) => phrases.some((p) => p.test(text));

/** What Enter will do with this line; the first reading that fits decides. */
export function parseCommand(input: string): ParsedCommand {
  const text = normalise(input);
  const slash = slashCommand(text);
  if (slash) return slash;
  const focus = focusPhrase(text);
  if (focus) return focus;
  if (matchesAny(stopPhrases, text)) return { kind: "stopFocus" };
  if (matchesAny(planPhrases, text)) return { kind: "plan" };
  if (text.endsWith("?") || matchesAny(questionOpenings, text)) return { kind: "ask", text };
  return { kind: "capture", text };
}
