// What a snooze picker hands its view, and how the custom minutes are read.

import type { AckRequest } from "../../../shared/contracts";
import type { SnoozeChoicePreset } from "../../../shared/strings";

/** A preset, or a custom number of minutes. */
export type SnoozeChoice = { preset: SnoozeChoicePreset } | { minutes: number };

export const customSnoozeMin = 1;
/** Seven days. */
export const customSnoozeMax = 10080;

/** Why a custom snooze text cannot be sent. */
export type CustomSnoozeProblem = "empty" | "notWhole" | "outOfRange";

export type CustomSnoozeReading = { minutes: number } | { problem: CustomSnoozeProblem };

/**
 * Reads the custom snooze field: a whole number of minutes from 1 to 10080,
 * blanks around it allowed. Anything else says why it is refused.
 */
export function readCustomSnooze(text: string): CustomSnoozeReading {
  const trimmed = text.trim();
  if (trimmed === "") return { problem: "empty" };
  if (!/^\d+$/.test(trimmed)) return { problem: "notWhole" };
  const minutes = Number(trimmed);
  if (minutes < customSnoozeMin || minutes > customSnoozeMax) return { problem: "outOfRange" };
  return { minutes };
}

/** The body of a reminder's `ack` for this choice. */
export function snoozeAck(choice: SnoozeChoice): AckRequest {
  return "preset" in choice
    ? { action: "snooze", preset: choice.preset }
    : { action: "snooze", minutes: choice.minutes };
}
