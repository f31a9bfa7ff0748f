// The notes list: what a filter keeps, and what a note is called.
import type { Note } from "../model";
import { currentLocale } from "../strings";

/** The unarchived notes whose title or body contains the text (any letter case), newest first. */
export function filterNotes(notes: readonly Note[], text: string): Note[] {
  const locale = currentLocale();
  const query = text.trim().toLocaleLowerCase(locale);
  return notes
    .filter((n) => !n.archived)
    .filter((n) => query === "" || `${n.title ?? ""}\n${n.body}`.toLocaleLowerCase(locale).includes(query))
    .sort((a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt));
}

const TITLE_LENGTH = 80;

/** The title when it has one (even empty), else the body's first line cut to 80 characters. */
export function noteTitle(note: Note): string {
  if (note.title !== null) return note.title;
  const firstLine = note.body.split("\n", 1)[0] ?? "";
  return Array.from(firstLine).slice(0, TITLE_LENGTH).join("");
}
