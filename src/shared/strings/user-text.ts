import { isolate } from "./isolate";

/**
 * A line of the page's own text with one piece that someone wrote set inside it ("Next: " +
 * a task's title + " 14:00"). The written piece is shown apart, so it keeps its
 * own direction and is cut at its own end, and nothing in it reaches the text around it
 * (the UI kit's `UserTextLine` shows it in its own `<bdi>`; as one text it goes through `isolate`).
 */
export interface LineWithUserText {
  before: string;
  /** What someone wrote, or null for a line of the page's text alone. */
  user: string | null;
  after: string;
}

export const pageText = (text: string): LineWithUserText => ({ before: text, user: null, after: "" });

export const userText = (text: string): LineWithUserText => ({ before: "", user: text, after: "" });

// A character no text of the strings table holds: it marks where the written piece goes.
const marker = "\uE000";

/**
 * The line that `format` makes of `user`, with the written piece apart: `format` is a text of the
 * strings table that sets it inside a sentence, in the words and order of the page's language.
 */
export function lineAround(format: (user: string) => string, user: string): LineWithUserText {
  const marked = format(marker);
  const at = marked.indexOf(marker);
  if (at < 0) return pageText(format(user));
  return { before: marked.slice(0, at), user, after: marked.slice(at + marker.length) };
}

/** The whole line as one text (a tooltip, an accessible name), the written piece isolated. */
export function lineText({ before, user, after }: LineWithUserText): string {
  return `${before}${user === null ? "" : isolate(user)}${after}`;
}
