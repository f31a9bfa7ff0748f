import { memo } from "react";
import type { Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { type Change, useAction } from "../../context";
import { useLock } from "../../../../shared/ui";

// "→ Task": the arrow points the way the text reads, so it turns round in Hebrew.
function ArrowLabel({ text }: { text: string }) {
  if (!text.startsWith("→")) return text;
  return (
    <>
      <span className="reading-arrow">→</span>
      {text.slice(1)}
    </>
  );
}

/** One inbox item and its three ways out; the row locks while one runs, so a double press acts once. */
export const InboxRow = memo(function InboxRow({ task }: { task: Task }) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const act = (change: Change) => () => run(() => performAction(change));
  return (
    <li className="inbox-row" aria-busy={busy} data-focus-row="">
      <span className="inbox-title" dir="auto">
        {task.title}
      </span>
      <span className="inbox-actions">
        <button
          type="button"
          disabled={busy}
          onClick={act((api) => api.updateTask(task.id, { status: "todo" }))}
        >
          <ArrowLabel text={strings.toTask} />
        </button>
        <button type="button" disabled={busy} onClick={act((api) => api.taskToNote(task.id))}>
          <ArrowLabel text={strings.toNote} />
        </button>
        <button
          type="button"
          className="quiet-danger"
          disabled={busy}
          onClick={act((api) => api.deleteTask(task.id))}
        >
          {strings.delete}
        </button>
      </span>
    </li>
  );
});
