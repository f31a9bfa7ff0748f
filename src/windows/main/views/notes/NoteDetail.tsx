import { useEffect, useId, useState } from "react";
import { noteTitle } from "../../../../shared/lists";
import type { Note } from "../../../../shared/model";
import { draftBook } from "../../../../shared/platform/drafts";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { strings } from "../../../../shared/strings";
import { useAction } from "../../context";
import { useLatest, useLock } from "../../../../shared/ui";
import { freshDraft, keepNoteDraft, type NoteDraft, notePatch, readNoteDraft } from "./note-edit";

export interface NoteDetailProps {
  note: Note;
  /** The pages' store, where unsaved edits are kept. */
  kv: KvStore;
  onClose(): void;
}

/**
 * An open note: read, edit, delete. The texts start from the note once, or from
 * the edits left unsaved in it; a reload brings a new record but never
 * overwrites what is being typed.
 */
export function NoteDetail({ note, kv, onClose }: NoteDetailProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const titleId = useId();
  // The account's drafts as the note opened: what is typed stays that account's.
  const [book] = useState(() => draftBook(kv));
  const [draft, setDraft] = useState<NoteDraft>(() => readNoteDraft(book, note.id) ?? freshDraft(note));

  // Whatever is typed and unsaved is kept as it is typed, so that the note closing,
  // the view going or the program ending loses none of it; Cancel and Save drop it.
  useEffect(() => keepNoteDraft(book, note, draft), [book, note, draft]);

  const update = (fields: Partial<NoteDraft>) => setDraft((d) => ({ ...d, ...fields }));
  // The texts as typed last: what is typed while a save runs is not what it saved.
  const latest = useLatest(draft);

  const save = () => {
    const saving = draft;
    const patch = notePatch(saving.title, saving.body);
    if (patch === null) return;
    void run(async () => {
      if (!(await performAction((api) => api.updateNote(note.id, patch)))) return;
      // Saved: the editor closes, unless the user typed on meanwhile; that stays to be saved.
      const now = latest.current;
      if (now.title === saving.title && now.body === saving.body) update({ editing: false });
    });
  };

  const remove = () => {
    void run(() => performAction((api) => api.deleteNote(note.id)));
  };

  if (draft.editing)
    return (
      <li className="note-row note-open" data-focus-row="">
        <form
          className="note-editor"
          onSubmit={(e) => {
            e.preventDefault();
            save();
          }}
        >
          <label htmlFor={titleId}>{strings.titleLabel}</label>
          <input
            id={titleId}
            type="text"
            dir="auto"
            value={draft.title}
            onChange={(e) => update({ title: e.target.value })}
          />
          <textarea
            rows={8}
            aria-label={noteTitle(note) || strings.views.notes}
            value={draft.body}
            onChange={(e) => update({ body: e.target.value })}
          />
          <span className="note-actions">
            <button type="submit" className="primary" disabled={busy}>
              {strings.save}
            </button>
            <button type="button" disabled={busy} onClick={() => update({ editing: false })}>
              {strings.cancel}
            </button>
          </span>
        </form>
      </li>
    );

  return (
    <li className="note-row note-open" data-focus-row="">
      <button type="button" className="note-heading" dir="auto" aria-expanded="true" onClick={onClose}>
        {noteTitle(note)}
      </button>
      <p className="note-body written-text" dir="auto">
        {note.body}
      </p>
      <span className="note-actions">
        <button type="button" disabled={busy} onClick={() => update({ editing: true })}>
          {strings.edit}
        </button>
        <button type="button" className="quiet-danger" disabled={busy} onClick={remove}>
          {strings.delete}
        </button>
      </span>
    </li>
  );
}
