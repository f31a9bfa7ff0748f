import "../model/zod-setup";
import { z } from "zod";

/** The body of an error reply; keys not listed are ignored. */
export const ErrorEnvelope = z.object({
  error: z.object({
    code: z.string(),
    message: z.string(),
    details: z.unknown().optional(),
  }),
});
export type ErrorEnvelope = z.output<typeof ErrorEnvelope>;
