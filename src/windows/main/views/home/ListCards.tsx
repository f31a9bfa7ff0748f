// The cards that show the head of a list: the inbox and the latest notes.
import { noteTitle, relativeWhen, sortByTaskTime } from "../../../../shared/lists";
import type { Note, Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { Card, type QueryState } from "../../../../shared/ui";
import { LoadState } from "../../context";
import { cardLimits } from "./home";
import { SeeAll } from "./SeeAll";

export function InboxCard({ inbox }: { inbox: QueryState<Task[]> }) {
  const tasks = inbox.data ? sortByTaskTime(inbox.data) : [];
  return (
    <Card className="home-card" icon="📥" title={strings.views.inbox} action={<SeeAll view="inbox" />}>
      <LoadState
        loading={inbox.loading}
        failed={inbox.failed}
        empty={tasks.length === 0}
        emptyText={strings.inboxEmpty}
      />
      {tasks.length > 0 ? (
        <>
          <p className="home-count">{strings.inboxWaiting(tasks.length)}</p>
          <ul className="stack-list home-list">
            {tasks.slice(0, cardLimits.inbox).map((task) => (
              <li key={task.id} className="home-item-title">
                <bdi>{task.title}</bdi>
              </li>
            ))}
          </ul>
        </>
      ) : null}
    </Card>
  );
}

export function NotesCard({ notes, now }: { notes: QueryState<Note[]>; now: Date }) {
  // As the server lists them: archived ones included, no re-ordering.
  const shown = (notes.data ?? []).slice(0, cardLimits.notes);
  return (
    <Card className="home-card" icon="📝" title={strings.notesCardTitle} action={<SeeAll view="notes" />}>
      <LoadState
        loading={notes.loading}
        failed={notes.failed}
        empty={shown.length === 0}
        emptyText={strings.notesEmpty}
      />
      {shown.length > 0 ? (
        <ul className="stack-list home-list">
          {shown.map((note) => (
            <li key={note.id} className="home-note">
              <bdi className="home-item-title">{noteTitle(note)}</bdi>
              <span className="muted home-when">{relativeWhen(note.createdAt, now)}</span>
            </li>
          ))}
        </ul>
      ) : null}
    </Card>
  );
}
