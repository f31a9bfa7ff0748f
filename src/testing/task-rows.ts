// Small rows for the view's tests: a task or reminder record with only the
// fields a case is about changed.
import { Reminder, Task } from "../shared/model";
import { reminder as reminderRecord, task as taskRecord, ulid } from "./model-fixtures";
import type { ListRow } from "../windows/main/views/tasks/rows";

export { ulid };

export function task(n: number, fields: Partial<Record<keyof Task, unknown>> = {}): Task {
  return Task.parse({ ...taskRecord(), id: ulid(n), title: `Task ${n}`, ...fields });
}

export function reminder(n: number, fields: Partial<Record<keyof Reminder, unknown>> = {}): Reminder {
  return Reminder.parse({ ...reminderRecord(), id: ulid(n), message: `Reminder ${n}`, ...fields });
}

export function taskRow(t: Task, reminders: Reminder[] = []): Extract<ListRow, { kind: "task" }> {
  return {
    kind: "task",
    id: t.id,
    task: t,
    reminders,
    time: t.scheduledAt ?? t.dueAt ?? reminders[0]?.fireAt ?? null,
  };
}

export function reminderRow(r: Reminder): Extract<ListRow, { kind: "reminder" }> {
  return { kind: "reminder", id: r.id, reminder: r, time: r.fireAt };
}
