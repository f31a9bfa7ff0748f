// What the note editor sends and keeps.
import type { NoteUpdateRequest } from "../../../../shared/contracts/notes";
import type { Note } from "../../../../shared/model";
import type { DraftBook, DraftPlace } from "../../../../shared/platform/drafts";
import { storageKeys } from "../../../../shared/platform/kv-store";

/** The texts of an open note's editor. */
export interface NoteDraft {
  editing: boolean;
  title: string;
  body: string;
}

export function freshDraft(note: Note): NoteDraft {
  return { editing: false, title: note.title ?? "", body: note.body };
}

/**
 * The change a save sends, or null while the body is blank. The body goes as typed;
 * the title only when something is left of it after trimming, so a cleared title keeps the stored one.
 */
export function notePatch(title: string, body: string): NoteUpdateRequest | null {
  if (body.trim() === "") return null;
  const trimmed = title.trim();
  return trimmed === "" ? { body } : { body, title: trimmed };
}

/** True when the editor holds text the note does not. */
export function isDirty(note: Note, draft: NoteDraft): boolean {
  return draft.body !== note.body || draft.title !== (note.title ?? "");
}

/** The line under the heading when notes are loaded but the filter shows none of them. */
export function showsNoMatch(loaded: readonly Note[], shown: readonly Note[]): boolean {
  return loaded.length > 0 && shown.length === 0;
}

// Unsaved edits outlive the note's row, the view and the program: a note closed,
// filtered away, left while being edited or open at a quit opens again in its
// editor with what was typed. Save and Cancel drop them.
const draftAt = (id: string): DraftPlace => ({ key: storageKeys.drafts, place: `note.${id}` });

/** The editor as it was left with unsaved text; null when nothing is kept for the note. */
export function readNoteDraft(book: DraftBook, id: string): NoteDraft | null {
  const text = book.read(draftAt(id));
  if (text === null) return null;
  try {
    const kept: unknown = JSON.parse(text);
    if (typeof kept !== "object" || kept === null) return null;
    const { title, body } = kept as Record<string, unknown>;
    return typeof title === "string" && typeof body === "string" ? { editing: true, title, body } : null;
  } catch {
    return null;
  }
}

/** Keeps the editor's texts while they differ from the note; else nothing is kept. */
export function keepNoteDraft(book: DraftBook, note: Note, draft: NoteDraft): void {
  const kept = draft.editing && isDirty(note, draft);
  book.write(draftAt(note.id), kept ? JSON.stringify({ title: draft.title, body: draft.body }) : "");
}
