import type { z } from "zod";

/**
 * Every record is a zod schema: `Record.parse(value)` gives the checked value (unlisted keys
 * dropped, defaults filled in) or throws the refusal; `passes` only answers yes or no.
 */
export function passes(schema: z.ZodType, value: unknown): boolean {
  return schema.safeParse(value).success;
}
