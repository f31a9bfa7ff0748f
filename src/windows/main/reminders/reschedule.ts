// The reschedule form of a waiting reminder: a local time at most seven days ahead.

import { fromLocalInput } from "./local-time";
import { minutesUntil, toLocalInput } from "../../../shared/lists";

const hourMs = 3_600_000;

/** The field's first value: an hour from now. */
export function defaultRescheduleInput(now: Date): string {
  return toLocalInput(new Date(now.getTime() + hourMs).toISOString());
}

/** Minutes from now to the field's time; null when it is empty, not ahead, or more than seven days ahead. */
export function rescheduleMinutes(value: string, now: Date): number | null {
  const iso = fromLocalInput(value);
  return iso === null ? null : minutesUntil(new Date(iso), now);
}
