// The groups the list shows, by the view's switches.
import {
  groupRowsByArea,
  groupRowsByTime,
  type RowGroup,
  rowsWithReminders,
  type TaskListRow,
  treeOrder,
} from "../../../../shared/lists";
import type { Grouping } from "./rows";

/** A group of the list; the reminders-only group has no heading. */
export interface ShownGroup {
  key: RowGroup["key"];
  label: string | null;
  rows: TaskListRow[];
}

/** Reminders-only wins over the grouping; no group is ever empty. */
export function shownGroups(
  rows: readonly TaskListRow[],
  grouping: Grouping,
  onlyWithReminder: boolean,
  now: Date,
): ShownGroup[] {
  if (onlyWithReminder) {
    const withReminders = rowsWithReminders(rows);
    return withReminders.length === 0 ? [] : [{ key: "reminders", label: null, rows: withReminders }];
  }
  if (grouping === "time") return groupRowsByTime(rows, now);
  return groupRowsByArea(rows).map((group) => ({ ...group, rows: treeOrder(group.rows) }));
}
