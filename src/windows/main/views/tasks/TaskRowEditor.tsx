import { type FormEvent, useState } from "react";
import { toLocalInput } from "../../../../shared/lists";
import type { Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { useAction } from "../../context";
import { fromLocalInput } from "../../reminders";
import { useLock } from "../../../../shared/ui";

export interface TaskRowEditorProps {
  task: Task;
  onClose(): void;
}

/** The row's title and time, edited in place. */
export function TaskRowEditor({ task, onClose }: TaskRowEditorProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const [title, setTitle] = useState(task.title);
  const [time, setTime] = useState(() => toLocalInput(task.scheduledAt));
  const scheduledAt = time === "" ? null : fromLocalInput(time);
  const valid = title.trim() !== "" && (time === "" || scheduledAt !== null);

  const save = (event: FormEvent) => {
    event.preventDefault();
    if (!valid) return;
    void run(async () => {
      const saved = await performAction((api) =>
        api.updateTask(task.id, { title: title.trim(), scheduledAt }),
      );
      if (saved) onClose();
    });
  };

  return (
    <li className="row-slot">
      <form className="row editing" onSubmit={save}>
        <label className="editor-field">
          <span>{strings.titleLabel}</span>
          {/* biome-ignore lint/a11y/noAutofocus: the editor opens on the user's request to type */}
          <input type="text" autoFocus value={title} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <label className="editor-field">
          <span>{strings.timeLabel}</span>
          <input type="datetime-local" dir="ltr" value={time} onChange={(e) => setTime(e.target.value)} />
        </label>
        <div className="editor-actions">
          <button type="submit" className="primary" disabled={busy || !valid}>
            {strings.save}
          </button>
          <button type="button" onClick={onClose}>
            {strings.cancel}
          </button>
        </div>
      </form>
    </li>
  );
}
