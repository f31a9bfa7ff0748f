import { useId, useMemo, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import { filterNotes, noteTitle, relativeWhen } from "../../../../shared/lists";
import { strings } from "../../../../shared/strings";
import { useQuery } from "../../../../shared/ui";
import { LoadState, type ViewProps } from "../../context";
import { NoteDetail } from "./NoteDetail";
import { showsNoMatch } from "./note-edit";
import "./notes.css";

const loadNotes = (api: ApiClient) => api.allNotes();

export type NotesViewProps = ViewProps<"api" | "now" | "reloadKey" | "kv">;

/** The notes, newest first, filtered over what is loaded; one opens in place. */
export function NotesView({ api, now, reloadKey, kv }: NotesViewProps) {
  const headingId = useId();
  const [filter, setFilter] = useState("");
  const [openId, setOpenId] = useState<string | null>(null);
  const query = useQuery(api, loadNotes, reloadKey);
  const loaded = query.data ?? [];
  const shown = useMemo(() => filterNotes(query.data ?? [], filter), [query.data, filter]);

  return (
    <section className="notes-view" aria-labelledby={headingId}>
      <h1 id={headingId}>{strings.views.notes}</h1>
      <input
        type="search"
        className="notes-filter"
        aria-label={strings.notesFilter}
        placeholder={strings.notesFilter}
        title={strings.notesFilterHint}
        value={filter}
        onChange={(e) => setFilter(e.target.value)}
      />
      <LoadState
        loading={query.loading}
        failed={query.failed}
        empty={loaded.length === 0}
        emptyText={strings.notesEmpty}
      />
      {showsNoMatch(loaded, shown) && <p className="muted load-state">{strings.noMatch}</p>}
      {shown.length > 0 && (
        <ul className="stack-list notes-list" aria-labelledby={headingId} data-focus-rows="">
          {shown.map((note) =>
            note.id === openId ? (
              <NoteDetail key={note.id} note={note} kv={kv} onClose={() => setOpenId(null)} />
            ) : (
              <li key={note.id} className="note-row" data-focus-row="">
                <button type="button" className="clickable" onClick={() => setOpenId(note.id)}>
                  <span className="note-time">{relativeWhen(note.createdAt, now)}</span>
                  <span className="note-title" dir="auto">
                    {noteTitle(note)}
                  </span>
                </button>
              </li>
            ),
          )}
        </ul>
      )}
    </section>
  );
}
