import type { Reminder } from "../../../shared/model";
import type { WidgetSize } from "../../../shared/widgets";

export type ReminderButton = "done" | "snooze" | "start" | "reschedule";

/**
 * The buttons under a waiting reminder: done and snooze always; start when it
 * is about a task and this page has its own client; reschedule in the
 * expanded size.
 */
export function reminderButtons(reminder: Reminder, size: WidgetSize, hasClient: boolean): ReminderButton[] {
  const buttons: ReminderButton[] = ["done", "snooze"];
  if (reminder.targetType === "task" && reminder.targetId !== null && hasClient) buttons.push("start");
  if (size === "expanded") buttons.push("reschedule");
  return buttons;
}
