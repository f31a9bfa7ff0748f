// What the note editor sends and keeps.
import type { NoteUpdateRequest } from "../../../../shared/contracts/notes";
import type { Note } from "../../../../shared/model";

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

// Unsaved edits outlive the note's row and the view: a note closed, filtered away or
// left while being edited opens again with what was typed.
const unsaved = new Map<string, NoteDraft>();

export const unsavedDrafts = {
  get: (id: string) => unsaved.get(id),
  keep: (id: string, draft: NoteDraft) => void unsaved.set(id, draft),
  drop: (id: string) => void unsaved.delete(id),
  clear: () => unsaved.clear(),
};
