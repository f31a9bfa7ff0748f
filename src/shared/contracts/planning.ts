import { z } from "zod";
import { FocusOutcome, SnoozePreset } from "../model/enums";
import { FocusMinutes, intRange, TimestampInput, Ulid } from "../model/primitives";
import { atLeastOneOf, snoozeMinutes, wholeBodyRefusal } from "./rules";

export const NowActionRequest = z.strictObject({
  action: z.enum(["done", "snooze", "skip", "start_focus", "stop_focus"]),
  preset: SnoozePreset.optional(),
  minutes: snoozeMinutes().optional(),
});

export const StartFocusRequest = z.strictObject({
  taskId: Ulid.optional(),
  minutes: FocusMinutes.optional(),
});

export const EndFocusRequest = z.strictObject({
  outcome: FocusOutcome,
});

/** Without `taskIds` the server chooses the tasks to place. */
export const DayPlanRequest = z.strictObject({
  taskIds: z.array(Ulid).min(1).max(20).optional(),
});

export const PlannedBlock = z.strictObject({
  taskId: Ulid,
  startAt: TimestampInput,
});

export const ApplyDayPlanRequest = z.strictObject({
  blocks: z.array(PlannedBlock).min(1).max(20),
});

export const CheckinRequest = atLeastOneOf(
  z.strictObject({
    mood: intRange(1, 5).optional(),
    energy: intRange(1, 5).optional(),
  }),
  wholeBodyRefusal.moodOrEnergy,
);

export const AgendaQuery = z.object({
  from: TimestampInput,
  to: TimestampInput,
});

export type NowActionRequest = z.input<typeof NowActionRequest>;
export type StartFocusRequest = z.input<typeof StartFocusRequest>;
export type EndFocusRequest = z.input<typeof EndFocusRequest>;
export type DayPlanRequest = z.input<typeof DayPlanRequest>;
export type PlannedBlock = z.input<typeof PlannedBlock>;
export type ApplyDayPlanRequest = z.input<typeof ApplyDayPlanRequest>;
export type CheckinRequest = z.input<typeof CheckinRequest>;
export type AgendaQuery = z.input<typeof AgendaQuery>;
