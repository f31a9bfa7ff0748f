// The check-in card's scale and what a choice does to the check-in shown.
import type { Checkin } from "../model";

/** Mood faces as offered, from 5 (best) down to 1. */
export const moodFaces = [
  { mood: 5, emoji: "😄" },
  { mood: 4, emoji: "🙂" },
  { mood: 3, emoji: "😐" },
  { mood: 2, emoji: "😕" },
  { mood: 1, emoji: "😣" },
] as const;

export const energyDots = [1, 2, 3, 4, 5] as const;

export type CheckinVariant = "full" | "compact" | "faces";

export type CheckinChoice = { mood: number } | { energy: number };

/** The check-in with the choice merged in; fields not known yet are null. */
export function withChoice(checkin: Checkin | null, choice: CheckinChoice): Checkin {
  return { mood: null, energy: null, at: null, ...checkin, ...choice };
}
