// What the tasks view shows of its loaded rows: the area filter, the area
// chips, the handled reminders, a row's level and the open task's panel.
import { isActiveReminder } from "../../../../shared/lists";
import { Area, type Reminder, type ReminderLevel, type Task } from "../../../../shared/model";

/** The rows of the list: a task with its active reminders, or a reminder of no listed task. */
export type ListRow =
  | { kind: "task"; id: string; task: Task; reminders: readonly Reminder[]; time: string | null }
  | { kind: "reminder"; id: string; reminder: Reminder; time: string };

export type AreaFilter = "all" | Area;

/** Under an area filter only that area's tasks stay; reminders of no task drop out. */
export function visibleRows<R extends ListRow>(rows: readonly R[], filter: AreaFilter): R[] {
  if (filter === "all") return [...rows];
  return rows.filter((row) => row.kind === "task" && row.task.area === filter);
}

/** One chip per area that some task of the list has, in the areas' own order. */
export function areaChips(rows: readonly ListRow[]): Area[] {
  const present = new Set<Area>();
  for (const row of rows) if (row.kind === "task") present.add(row.task.area);
  return Area.options.filter((area) => present.has(area));
}

/** Pressing the current area's chip turns the filter off. */
export function toggleArea(current: AreaFilter, pressed: AreaFilter): AreaFilter {
  return pressed === current ? "all" : pressed;
}

/** The highest level among the row's reminders. */
export function rowLevel(reminders: readonly Pick<Reminder, "level">[]): ReminderLevel {
  if (reminders.some((r) => r.level === "critical")) return "critical";
  if (reminders.some((r) => r.level === "important")) return "important";
  return "normal";
}

export const handledLimit = 30;

/** Reminders that are over, the latest first, at most 30. */
export function handledReminders(reminders: readonly Reminder[]): Reminder[] {
  return reminders
    .filter((r) => !isActiveReminder(r))
    .sort((a, b) => Date.parse(b.fireAt) - Date.parse(a.fireAt))
    .slice(0, handledLimit);
}

type TaskRowOf<R extends ListRow> = Extract<R, { kind: "task" }>;

export interface PanelContent<R extends ListRow> {
  row: TaskRowOf<R>;
  /** Its open steps among the rows, oldest first. */
  steps: TaskRowOf<R>[];
}

/** The open task's row and steps; null when the task has left the list. */
export function panelContent<R extends ListRow>(
  rows: readonly R[],
  selectedId: string | null,
): PanelContent<R> | null {
  if (selectedId === null) return null;
  const isTask = (row: R): row is TaskRowOf<R> => row.kind === "task";
  const row = rows.find((r): r is TaskRowOf<R> => isTask(r) && r.id === selectedId);
  if (!row) return null;
  const steps = rows
    .filter((r): r is TaskRowOf<R> => isTask(r) && r.task.parentId === selectedId)
    .sort((a, b) => Date.parse(a.task.createdAt) - Date.parse(b.task.createdAt) || compareText(a.id, b.id));
  return { row, steps };
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export type Grouping = "time" | "area";
export const groupingKey = "taskGrouping";

/** Only a stored "area" groups by area; anything else, or nothing, by time. */
export function readGrouping(stored: string | null): Grouping {
  return stored === "area" ? "area" : "time";
}
