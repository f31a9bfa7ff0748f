// Pure helpers that build and order the task, reminder and note lists, follow a
// focus session and write times relative to a given now.
export {
  currentStep,
  focusProgress,
  openSteps,
  parsePausedFocus,
  pausedFocus,
  type FocusProgress,
  type PausedFocus,
} from "./focus";
export { groupRowsByArea, groupRowsByTime, timeGroups, type RowGroup, type TimeGroup } from "./groups";
export { filterNotes, noteTitle } from "./notes";
export { isActiveReminder, isWaitingReminder, waitingReminders } from "./reminders";
export {
  buildTaskRows,
  parentIds,
  rowReminders,
  rowsWithReminders,
  sortByTaskTime,
  taskTime,
  treeOrder,
  type ReminderRow,
  type TaskListRow,
  type TaskRow,
} from "./task-rows";
export { dayRange, minutesUntil, relativeWhen, toLocalInput, type DayRange } from "./time";
