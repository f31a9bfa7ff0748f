import { z } from "zod";
import { withHandRule } from "../model/annotations";
import { intRange } from "../model/primitives";

/** Refusal messages of the whole-body rules. */
export const wholeBodyRefusal = {
  nothingToUpdate: "Nothing to update",
  moodOrEnergy: "mood or energy",
} as const;

/**
 * Refuses a body that holds none of `fields` (by default every listed field). Unlisted keys never
 * count: a strict body refuses them anyway.
 */
export function atLeastOneOf<T extends z.ZodObject>(
  schema: T,
  message: string,
  fields = Object.keys(schema.shape),
) {
  const holdsOne = (body: Record<string, unknown>) => fields.some((field) => body[field] !== undefined);
  return withHandRule(schema.refine(holdsOne, message), { atLeastOneOf: { fields, message } });
}

// Optional sign, digits, optional fraction and exponent; white space around it is ignored.
const decimalText = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$/;

export function readDecimal(value: unknown): unknown {
  if (typeof value !== "string") return value;
  const text = value.trim();
  // Anything else stays text, which the number rule then refuses.
  return decimalText.test(text) ? Number(text) : value;
}

/** A query parameter that arrives as text and is read as a decimal integer, with a default. */
export const queryInteger = (min: number, max: number, fallback: number) =>
  withHandRule(
    z.preprocess(
      (value: number | string | undefined) => readDecimal(value),
      intRange(min, max).default(fallback),
    ),
    { decimal: true },
  );

/** The page size of the list queries. */
export const pageLimit = () => queryInteger(1, 200, 50);

/** Minutes of a snooze: up to a week. */
export const snoozeMinutes = () => intRange(1, 10080);
