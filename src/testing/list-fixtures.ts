// Small records for the list tests: each case names the fields it is about.
import type { Note, Reminder, Task } from "../shared/model";
import { ulid } from "./model-fixtures";

export const id = ulid;

export function makeTask(n: number, fields: Partial<Task> = {}): Task {
  return {
    id: id(n),
    title: `Task ${n}`,
    notes: null,
    status: "todo",
    area: "personal",
    priority: 2,
    energy: "medium",
    estimateMin: null,
    activationCost: null,
    dueAt: null,
    scheduledAt: null,
    snoozedUntil: null,
    parentId: null,
    projectId: null,
    rrule: null,
    snoozeCount: 0,
    completedAt: null,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    ...fields,
  };
}

export function makeReminder(n: number, fields: Partial<Reminder> = {}): Reminder {
  return {
    id: id(n),
    targetType: "free",
    targetId: null,
    message: `Reminder ${n}`,
    level: "normal",
    call: "auto",
    fireAt: "2026-01-01T00:00:00.000Z",
    state: "pending",
    step: 0,
    nextStepAt: null,
    ackedAt: null,
    ackAction: null,
    createdAt: "2026-01-01T00:00:00.000Z",
    ...fields,
  };
}

export function makeNote(n: number, fields: Partial<Note> = {}): Note {
  return {
    id: id(n),
    title: null,
    body: `Note ${n}`,
    tags: [],
    source: "manual",
    projectId: null,
    taskId: null,
    private: false,
    archived: false,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    ...fields,
  };
}
