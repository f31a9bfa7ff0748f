// What a snooze on a list row acts on. Shared by every list that offers the
// snooze picker on tasks and reminders (the tasks view, the day's timeline).
import type { ApiClient } from "../../../../shared/api";
import type { ReminderState, SnoozePreset } from "../../../../shared/model";

/** The picker's choice as the server takes it: a preset or a number of minutes. */
export type SnoozeBody = { preset: SnoozePreset } | { minutes: number };

/** A row that can be snoozed: a reminder of its own, or a task with its reminders. */
export type SnoozableItem =
  | { kind: "reminder"; id: string }
  | { kind: "task"; id: string; reminders: readonly { id: string; state: ReminderState }[] };

export type SnoozeTarget = { kind: "reminder"; reminderId: string } | { kind: "task"; taskId: string };

/**
 * A reminder snoozes itself. A task snoozes its first reminder that has fired
 * and waits for an answer, so the nagging stops where it comes from; without
 * one the task itself moves.
 */
export function snoozeTarget(item: SnoozableItem): SnoozeTarget {
  if (item.kind === "reminder") return { kind: "reminder", reminderId: item.id };
  const waiting = item.reminders.find((r) => r.state === "sent" || r.state === "escalating");
  return waiting ? { kind: "reminder", reminderId: waiting.id } : { kind: "task", taskId: item.id };
}

/** The server change that snoozes the target with the choice, unchanged. */
export function snoozeChange(target: SnoozeTarget, choice: SnoozeBody): (api: ApiClient) => Promise<unknown> {
  return target.kind === "reminder"
    ? (api) => api.ack(target.reminderId, { action: "snooze", ...choice })
    : (api) => api.snoozeTask(target.taskId, { ...choice });
}
