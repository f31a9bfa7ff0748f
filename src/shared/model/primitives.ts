import { z } from "zod";
import { withHandRule, withRefusal } from "./annotations";
import {
  emailPattern,
  phonePattern,
  timeOfDayPattern,
  timestampInputPattern,
  timestampPattern,
  ulidPattern,
} from "./patterns";

/** The refusal messages that peers and tests rely on word for word. */
export const refusal = {
  ulid: "Invalid ULID",
  email: "Invalid email",
  password: "At least 8 characters",
  phone: "Use international form, e.g. +972501234567",
} as const;

/** A whole JSON number below 2^53 in size; 2.0 counts as 2. */
export const integer = () => z.int();
/** An integer within inclusive bounds. */
export const intRange = (min: number, max: number) => z.int().min(min).max(max);
export const positiveInt = () => z.int().min(1);
export const nonNegativeInt = () => z.int().min(0);

/** A text whose length (in code points) lies within inclusive bounds; not trimmed. */
export const textRange = (min: number, max: number) => z.string().min(min).max(max);

/** A text trimmed first; the limits apply to the trimmed text, which is the value. */
export const trimmedText = (min: number, max: number) =>
  withHandRule(z.string().trim().min(min).max(max), { trim: true });

export const Ulid = withRefusal(z.string().regex(ulidPattern, refusal.ulid), { pattern: refusal.ulid });

export const Timestamp = z.string().regex(timestampPattern, "Invalid timestamp");

export const TimestampInput = z.string().regex(timestampInputPattern, "Invalid date-time");

export const Email = withRefusal(
  withHandRule(z.string().trim().toLowerCase().max(254).regex(emailPattern, refusal.email), {
    trim: true,
    lowercase: true,
  }),
  { pattern: refusal.email },
);

export const Password = withRefusal(z.string().min(8, refusal.password).max(200), {
  minLength: refusal.password,
});

export const TimeOfDay = z.string().regex(timeOfDayPattern, "Invalid time of day");

export const Phone = withRefusal(z.string().regex(phonePattern, refusal.phone), { pattern: refusal.phone });

/** The length of a focus session in minutes. */
export const FocusMinutes = intRange(1, 240);

export type Ulid = z.output<typeof Ulid>;
export type Timestamp = z.output<typeof Timestamp>;
export type TimestampInput = z.output<typeof TimestampInput>;
export type Email = z.output<typeof Email>;
export type Password = z.output<typeof Password>;
export type TimeOfDay = z.output<typeof TimeOfDay>;
export type Phone = z.output<typeof Phone>;
export type FocusMinutes = z.output<typeof FocusMinutes>;

/** The text parses as an absolute URL on its own (any scheme). */
export function isAbsoluteUrl(text: string): boolean {
  try {
    new URL(text);
    return true;
  } catch {
    return false;
  }
}
