// When a field of the task panel sends its value. Each reader answers with
// what to do on leaving the field: send a value, keep quiet, or put the
// stored value back because the text cannot be sent.

import type { FieldCommit } from "../../../../shared/ui";
import { fromLocalInput } from "../../reminders/local-time";

const keep = { kind: "keep" } as const;
const revert = { kind: "revert" } as const;

/**
 * A text field: the trimmed text when it differs from the trimmed stored one.
 * An emptied field sends null where the field may be empty (notes), and puts
 * the stored text back where it may not (title).
 */
export function textCommit(
  text: string,
  stored: string | null,
  empty: "null" | "refuse",
): FieldCommit<string | null> {
  const next = text.trim();
  if (next === (stored ?? "").trim()) return keep;
  if (next === "") return empty === "null" ? { kind: "send", value: null } : revert;
  return { kind: "send", value: next };
}

/**
 * A date-time field: compared with the stored time as the input shows it
 * (`storedInput`), so an untouched field never sends. Empty sends null.
 */
export function timeCommit(text: string, storedInput: string): FieldCommit<string | null> {
  if (text === storedInput) return keep;
  if (text === "") return { kind: "send", value: null };
  const iso = fromLocalInput(text);
  return iso === null ? revert : { kind: "send", value: iso };
}

export const estimateMin = 1;
export const estimateMax = 600;

/**
 * The estimate in minutes: a whole number from 1 to 600, blanks around it
 * allowed. `unreadable` is the input's own verdict (letters in a number field
 * reach the page as an empty text).
 */
export function estimateCommit(
  text: string,
  stored: number | null,
  unreadable = false,
): FieldCommit<number | null> {
  if (unreadable) return revert;
  const trimmed = text.trim();
  if (trimmed === "") return stored === null ? keep : { kind: "send", value: null };
  if (!/^\d+$/.test(trimmed)) return revert;
  const minutes = Number(trimmed);
  if (minutes < estimateMin || minutes > estimateMax) return revert;
  return minutes === stored ? keep : { kind: "send", value: minutes };
}
