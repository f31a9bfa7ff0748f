// A reminder record for the tests of this folder.
import type { Reminder } from "../shared/model";

export function reminder(overrides: Partial<Reminder> = {}): Reminder {
  return {
    id: "01JAAAAAAAAAAAAAAAAAAAAAA1",
    targetType: "task",
    targetId: "01JAAAAAAAAAAAAAAAAAAAAAT1",
    message: "Call the dentist",
    level: "normal",
    call: "auto",
    fireAt: "2026-12-16T14:00:00.000Z",
    state: "pending",
    step: 0,
    nextStepAt: null,
    ackedAt: null,
    ackAction: null,
    createdAt: "2026-12-15T09:00:00.000Z",
    ...overrides,
  };
}
