import { type FormEvent, useEffect, useRef } from "react";
import { toLocalInput } from "../../../../shared/lists";
import type { Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { useAction, useKeptState } from "../../context";
import { fromLocalInput } from "../../reminders";
import { useLatest, useLock } from "../../../../shared/ui";

export interface TaskRowEditorProps {
  task: Task;
  onClose(): void;
}

type Field = "title" | "time";

/**
 * The row's title and time, edited in place. What is typed, and the field
 * typed in, stay when the row is drawn again in another group.
 */
export function TaskRowEditor({ task, onClose }: TaskRowEditorProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const [title, setTitle] = useKeptState("editor.title", task.title);
  const [time, setTime] = useKeptState("editor.time", () => toLocalInput(task.scheduledAt));
  const [focused, setFocused] = useKeptState<Field>("editor.focus", "title");
  const fields = { title: useRef<HTMLInputElement>(null), time: useRef<HTMLInputElement>(null) };
  // The editor opens on the user's request to type: the keyboard goes to it, or back to where it was.
  // biome-ignore lint/correctness/useExhaustiveDependencies: only when the editor shows
  useEffect(() => fields[focused].current?.focus(), []);
  const scheduledAt = time === "" ? null : fromLocalInput(time);
  const valid = title.trim() !== "" && (time === "" || scheduledAt !== null);

  // What is typed last: typing on while a save runs is not what it saved.
  const latest = useLatest({ title, time });

  const save = (event: FormEvent) => {
    event.preventDefault();
    if (!valid) return;
    const saving = { title, time };
    void run(async () => {
      const saved = await performAction((api) =>
        api.updateTask(task.id, { title: saving.title.trim(), scheduledAt }),
      );
      // Saved: the row comes back, unless the user typed on meanwhile; that stays to be saved.
      const now = latest.current;
      if (saved && now.title === saving.title && now.time === saving.time) onClose();
    });
  };

  return (
    <li className="row-slot">
      <form className="row editing" onSubmit={save}>
        <label className="editor-field">
          <span>{strings.titleLabel}</span>
          <input
            ref={fields.title}
            type="text"
            value={title}
            onFocus={() => setFocused("title")}
            onChange={(e) => setTitle(e.target.value)}
          />
        </label>
        <label className="editor-field">
          <span>{strings.timeLabel}</span>
          <input
            ref={fields.time}
            type="datetime-local"
            dir="ltr"
            value={time}
            data-empty={time === "" || undefined}
            onFocus={() => setFocused("time")}
            onChange={(e) => setTime(e.target.value)}
          />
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
