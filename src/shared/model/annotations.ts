import "./zod-setup";
import { z } from "zod";

/**
 * Notes that travel with a schema into its JSON Schema export, for the server that checks the
 * same contracts in another language.
 */

/** The refusal message of a JSON Schema keyword, written into the exported node as `errorMessage`. */
export const refusalMessages = z.registry<{ errorMessage: Record<string, string> }>();

/** A rule that JSON Schema cannot state, so the export lists it for the server to apply by hand. */
export interface HandRule {
  /** Leading and trailing white space is removed before the rules apply; the trimmed text is the value. */
  trim?: true;
  /** Lower-cased after trimming, before the rules apply. */
  lowercase?: true;
  /** A query parameter: its text is read as a decimal number before the rules apply. */
  decimal?: true;
  /** At least one of these fields must be present, else the whole value is refused with `message`. */
  atLeastOneOf?: { fields: string[]; message: string };
  /** Any other rule, in words. */
  check?: string;
}

export const handRules = z.registry<HandRule>();

export function withRefusal<T extends z.ZodType>(schema: T, errorMessage: Record<string, string>): T {
  refusalMessages.add(schema, { errorMessage });
  return schema;
}

export function withHandRule<T extends z.ZodType>(schema: T, rule: HandRule): T {
  handRules.add(schema, rule);
  return schema;
}
