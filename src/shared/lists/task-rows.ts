// The task list's rows: each task with its active reminders, and reminders of
// no listed task on rows of their own, in time order; and the tree of steps.
import type { Reminder, Task } from "../model";
import { byCreation } from "./focus";
import { byFireAt, isActiveReminder } from "./reminders";

export interface TaskRow {
  kind: "task";
  id: string;
  task: Task;
  /** Active reminders of the task, earliest first. */
  reminders: Reminder[];
  /** The task's time, else its first reminder's, else null. */
  time: string | null;
}

export interface ReminderRow {
  kind: "reminder";
  id: string;
  reminder: Reminder;
  time: string;
}

export type TaskListRow = TaskRow | ReminderRow;

/** When the task is planned for: scheduled, else due, else null. */
export function taskTime(task: Task): string | null {
  return task.scheduledAt ?? task.dueAt ?? null;
}

/** Timed first (earliest first), then untimed newest first; `Array.prototype.sort` keeps ties in order. */
function byTimeThenNewest<T>(time: (item: T) => string | null, createdAt: (item: T) => string | null) {
  return (a: T, b: T): number => {
    const ta = time(a);
    const tb = time(b);
    if (ta !== null && tb !== null) return Date.parse(ta) - Date.parse(tb);
    if (ta !== null) return -1;
    if (tb !== null) return 1;
    const ca = createdAt(a);
    const cb = createdAt(b);
    return ca === null || cb === null ? 0 : Date.parse(cb) - Date.parse(ca);
  };
}

export function sortByTaskTime(tasks: readonly Task[]): Task[] {
  return [...tasks].sort(byTimeThenNewest(taskTime, (t) => t.createdAt));
}

export function buildTaskRows(tasks: readonly Task[], reminders: readonly Reminder[]): TaskListRow[] {
  const active = reminders.filter(isActiveReminder).sort(byFireAt);
  const listed = new Set(tasks.map((t) => t.id));
  const ofTask = new Map<string, Reminder[]>();
  const loose: Reminder[] = [];
  for (const reminder of active) {
    const { targetType, targetId } = reminder;
    if (targetType === "task" && targetId !== null && listed.has(targetId)) {
      const list = ofTask.get(targetId) ?? [];
      list.push(reminder);
      ofTask.set(targetId, list);
    } else {
      loose.push(reminder);
    }
  }
  const rows: TaskListRow[] = tasks.map((task) => {
    const own = ofTask.get(task.id) ?? [];
    return {
      kind: "task",
      id: task.id,
      task,
      reminders: own,
      time: taskTime(task) ?? own[0]?.fireAt ?? null,
    };
  });
  for (const reminder of loose)
    rows.push({ kind: "reminder", id: reminder.id, reminder, time: reminder.fireAt });
  return rows.sort(
    byTimeThenNewest(
      (r) => r.time,
      (r) => (r.kind === "task" ? r.task.createdAt : null),
    ),
  );
}

export function rowReminders(row: TaskListRow): Reminder[] {
  return row.kind === "task" ? row.reminders : [row.reminder];
}

/** The rows with a reminder, by their first reminder's time. */
export function rowsWithReminders(rows: readonly TaskListRow[]): TaskListRow[] {
  return rows
    .map((row) => ({ row, first: rowReminders(row)[0] }))
    .filter((entry): entry is { row: TaskListRow; first: Reminder } => entry.first !== undefined)
    .sort((a, b) => byFireAt(a.first, b.first))
    .map((entry) => entry.row);
}

/** The tasks that have steps in the list. */
export function parentIds(rows: readonly TaskListRow[]): Set<string> {
  const ids = new Set<string>();
  for (const row of rows) if (row.kind === "task" && row.task.parentId) ids.add(row.task.parentId);
  return ids;
}

/** Steps are shown at most this many levels below their root. */
export const MAX_STEP_DEPTH = 5;

/** The task row of each listed task's parent, by the parent's id. */
export function taskRowsById(rows: readonly TaskListRow[]): Map<string, TaskRow> {
  const byId = new Map<string, TaskRow>();
  for (const row of rows) if (row.kind === "task") byId.set(row.task.id, row);
  return byId;
}

/** True for a task row whose parent is listed. */
export function isStepRow(row: TaskListRow, byId: ReadonlyMap<string, TaskRow>): row is TaskRow {
  return row.kind === "task" && row.task.parentId !== null && byId.has(row.task.parentId);
}

/**
 * Each root followed by its steps, depth first, down to five levels below it.
 * Deeper steps, and steps whose parents form a cycle, are left out.
 */
export function treeOrder(rows: readonly TaskListRow[]): TaskListRow[] {
  const byId = taskRowsById(rows);
  const children = new Map<string, TaskRow[]>();
  for (const row of rows) {
    if (!isStepRow(row, byId)) continue;
    const parent = row.task.parentId as string;
    const list = children.get(parent) ?? [];
    list.push(row);
    children.set(parent, list);
  }
  for (const list of children.values()) list.sort((a, b) => byCreation(a.task, b.task));
  const out: TaskListRow[] = [];
  const append = (row: TaskListRow, depth: number) => {
    out.push(row);
    if (row.kind !== "task" || depth >= MAX_STEP_DEPTH) return;
    for (const child of children.get(row.task.id) ?? []) append(child, depth + 1);
  };
  for (const row of rows) if (!isStepRow(row, byId)) append(row, 0);
  return out;
}

/** The row a step is grouped with: its root, following parents at most five times. */
export function rootRow(row: TaskListRow, byId: ReadonlyMap<string, TaskRow>): TaskListRow {
  let current = row;
  for (let i = 0; i < MAX_STEP_DEPTH && isStepRow(current, byId); i++) {
    current = byId.get(current.task.parentId as string) as TaskRow;
  }
  return current;
}
