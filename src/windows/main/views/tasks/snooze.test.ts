import { describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { ReminderState } from "../../../../shared/model";
import { snoozeChange, snoozeTarget } from "./snooze";

const reminders = (...states: ReminderState[]) => states.map((state, i) => ({ id: `r${i + 1}`, state }));

describe("snooze target", () => {
  it.each([
    ["a reminder row snoozes itself", { kind: "reminder", id: "r9" }, { kind: "reminder", reminderId: "r9" }],
    [
      "a task without reminders snoozes the task",
      { kind: "task", id: "t1", reminders: [] },
      { kind: "task", taskId: "t1" },
    ],
    [
      "a task with only pending reminders snoozes the task",
      { kind: "task", id: "t1", reminders: reminders("pending", "pending") },
      { kind: "task", taskId: "t1" },
    ],
    [
      "a task with a fired reminder snoozes that reminder",
      { kind: "task", id: "t1", reminders: reminders("pending", "sent") },
      { kind: "reminder", reminderId: "r2" },
    ],
    [
      "an escalating reminder counts as waiting",
      { kind: "task", id: "t1", reminders: reminders("escalating") },
      { kind: "reminder", reminderId: "r1" },
    ],
    [
      "of two waiting reminders the first",
      { kind: "task", id: "t1", reminders: reminders("pending", "escalating", "sent") },
      { kind: "reminder", reminderId: "r2" },
    ],
  ] as const)("%s", (_case, item, expected) => {
    expect(snoozeTarget(item)).toEqual(expected);
  });
});

describe("snooze change", () => {
  const api = () => ({ ack: vi.fn(async () => ({})), snoozeTask: vi.fn(async () => ({})) });

  it("acks a reminder with the choice", async () => {
    const client = api();
    await snoozeChange(
      { kind: "reminder", reminderId: "r1" },
      { preset: "1h" },
    )(client as unknown as ApiClient);
    expect(client.ack).toHaveBeenCalledWith("r1", { action: "snooze", preset: "1h" });
    expect(client.snoozeTask).not.toHaveBeenCalled();
  });

  it("snoozes a task with the choice", async () => {
    const client = api();
    await snoozeChange({ kind: "task", taskId: "t1" }, { minutes: 45 })(client as unknown as ApiClient);
    expect(client.snoozeTask).toHaveBeenCalledWith("t1", { minutes: 45 });
    expect(client.ack).not.toHaveBeenCalled();
  });
});
