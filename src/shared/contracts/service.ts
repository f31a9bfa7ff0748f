import { z } from "zod";
import { CallFromLevel, CaptureChannel } from "../model/enums";
import { intRange, Phone, Timestamp, trimmedText, Ulid } from "../model/primitives";
import { atLeastOneOf, pageLimit, wholeBodyRefusal } from "./rules";

export const CaptureRequest = z.strictObject({
  text: trimmedText(1, 10000),
  channel: CaptureChannel,
});

export const QuietRequest = z.strictObject({
  minutes: intRange(0, 720),
});

export const SettingsUpdateRequest = atLeastOneOf(
  z.strictObject({
    importantExpireAfterMin: intRange(5, 720).optional(),
    criticalExpireAfterMin: intRange(5, 720).optional(),
    callFromLevel: CallFromLevel.optional(),
    callAfterMin: intRange(5, 120).optional(),
    snoozeShortMin: intRange(5, 120).optional(),
    /** Null removes the number. */
    escalationPhone: Phone.nullable().optional(),
  }),
  wholeBodyRefusal.nothingToUpdate,
);

/** An empty body undoes the latest change. */
export const UndoRequest = z.strictObject({
  groupId: Ulid.optional(),
});

export const ChatRequest = z.strictObject({
  text: trimmedText(1, 4000),
});

export const ConfirmRequest = z.strictObject({
  accept: z.boolean(),
});

export const ChatMessagesQuery = z.object({
  limit: pageLimit(),
});

export const HeartbeatRequest = z.strictObject({
  /** The user's last input on this device; a zone is required here. */
  lastInputAt: Timestamp.optional(),
});

export type CaptureRequest = z.input<typeof CaptureRequest>;
export type QuietRequest = z.input<typeof QuietRequest>;
export type SettingsUpdateRequest = z.input<typeof SettingsUpdateRequest>;
export type UndoRequest = z.input<typeof UndoRequest>;
export type ChatRequest = z.input<typeof ChatRequest>;
export type ConfirmRequest = z.input<typeof ConfirmRequest>;
export type ChatMessagesQuery = z.input<typeof ChatMessagesQuery>;
export type HeartbeatRequest = z.input<typeof HeartbeatRequest>;
