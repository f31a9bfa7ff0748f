import { memo } from "react";
import type { Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { type Change, useAction } from "../../context";
import { useLock } from "../../reminders/use-lock";

/** One inbox item and its three ways out; the row locks while one runs, so a double press acts once. */
export const InboxRow = memo(function InboxRow({ task }: { task: Task }) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const act = (change: Change) => () => run(() => performAction(change));
  return (
    <li className="inbox-row" aria-busy={busy}>
      <span className="inbox-title">{task.title}</span>
      <span className="inbox-actions">
        <button
          type="button"
          disabled={busy}
          onClick={act((api) => api.updateTask(task.id, { status: "todo" }))}
        >
          {strings.toTask}
        </button>
        <button type="button" disabled={busy} onClick={act((api) => api.taskToNote(task.id))}>
          {strings.toNote}
        </button>
        <button type="button" disabled={busy} onClick={act((api) => api.deleteTask(task.id))}>
          {strings.delete}
        </button>
      </span>
    </li>
  );
});
