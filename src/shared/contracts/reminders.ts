import { z } from "zod";
import { AckAction, CallMode, ReminderLevel, SnoozePreset } from "../model/enums";
import { TimestampInput } from "../model/primitives";
import { atLeastOneOf, snoozeMinutes, wholeBodyRefusal } from "./rules";

export const ReminderUpdateRequest = atLeastOneOf(
  z.strictObject({
    level: ReminderLevel.optional(),
    call: CallMode.optional(),
    fireAt: TimestampInput.optional(),
  }),
  wholeBodyRefusal.nothingToUpdate,
);

export const AckRequest = z.strictObject({
  action: AckAction,
  preset: SnoozePreset.optional(),
  minutes: snoozeMinutes().optional(),
});

export const ReminderListQuery = z.object({
  state: z.enum(["open", "all"]).default("open"),
});

export type ReminderUpdateRequest = z.input<typeof ReminderUpdateRequest>;
export type AckRequest = z.input<typeof AckRequest>;
export type ReminderListQuery = z.input<typeof ReminderListQuery>;
