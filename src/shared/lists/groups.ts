// The task list's groups: by when (now, today, this week, later) or by life area.
import type { Area } from "../model";
import { areas } from "../model/vocabulary";
import { strings } from "../strings";
import { type TaskListRow, rootRow, taskRowsById, treeOrder } from "./task-rows";
import { localMidnight } from "./time";

export const timeGroups = ["now", "today", "week", "later"] as const;
export type TimeGroup = (typeof timeGroups)[number];

export interface RowGroup {
  key: TimeGroup | Area | "reminders";
  label: string;
  /** Never empty. */
  rows: TaskListRow[];
}

const SOON_MS = 3_600_000;

function bucketAt(now: Date): (time: string | null) => TimeGroup {
  const soon = now.getTime() + SOON_MS;
  const endOfToday = localMidnight(now, 1).getTime();
  const endOfWeek = localMidnight(now, 7).getTime();
  return (time) => {
    if (time === null) return "later";
    const t = Date.parse(time);
    if (t <= soon) return "now";
    if (t < endOfToday) return "today";
    if (t < endOfWeek) return "week";
    return "later";
  };
}

/** Rows by when they are due; a step goes with its root. */
export function groupRowsByTime(rows: readonly TaskListRow[], now: Date): RowGroup[] {
  const bucket = bucketAt(now);
  const byId = taskRowsById(rows);
  const buckets = new Map<TimeGroup, TaskListRow[]>(timeGroups.map((g) => [g, []]));
  for (const row of treeOrder(rows)) buckets.get(bucket(rootRow(row, byId).time))?.push(row);
  return timeGroups
    .map((key) => ({ key, label: strings.timeGroups[key], rows: buckets.get(key) ?? [] }))
    .filter((group) => group.rows.length > 0);
}

/** Reminders without a task first, then one group per life area, in the areas' order. */
export function groupRowsByArea(rows: readonly TaskListRow[]): RowGroup[] {
  const groups: RowGroup[] = [
    { key: "reminders", label: strings.remindersOnly, rows: rows.filter((r) => r.kind === "reminder") },
    ...areas.map((area) => ({
      key: area,
      label: strings.areas[area],
      rows: rows.filter((r) => r.kind === "task" && r.task.area === area),
    })),
  ];
  return groups.filter((group) => group.rows.length > 0);
}
