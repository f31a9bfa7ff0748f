import { useId } from "react";
import { strings } from "../../../../shared/strings";
import { useQuery } from "../../../../shared/ui";
import { LoadState, type ViewProps } from "../../context";
import { InboxRow } from "./InboxRow";
import { loadInbox } from "./load";
import "./inbox.css";

export type InboxViewProps = ViewProps<"api" | "reloadKey">;

/** What was captured and not yet sorted: each item becomes a task or a note, or goes. */
export function InboxView({ api, reloadKey }: InboxViewProps) {
  const headingId = useId();
  const query = useQuery(api, loadInbox, reloadKey);
  const tasks = query.data ?? [];
  return (
    <section className="inbox-view" aria-labelledby={headingId}>
      <h1 id={headingId}>{strings.views.inbox}</h1>
      <LoadState
        loading={query.loading}
        failed={query.failed}
        empty={tasks.length === 0}
        emptyText={strings.inboxEmpty}
      />
      {tasks.length > 0 && (
        <ul className="stack-list inbox-list" aria-labelledby={headingId} data-focus-rows="">
          {tasks.map((task) => (
            <InboxRow key={task.id} task={task} />
          ))}
        </ul>
      )}
    </section>
  );
}
