import { z } from "zod";
import { NowNext, Reminder } from "./entities";
import { AckAction, ReminderLevel, ReminderState } from "./enums";
import { nonNegativeInt, Timestamp, Ulid } from "./primitives";

export const ReminderFiredPayload = z.object({
  reminder: Reminder,
  /** The answers offered, in the order offered. */
  actions: z.array(AckAction),
});

export const ReminderEscalatedPayload = z.object({
  reminderId: Ulid,
  step: z.int().min(1),
  level: ReminderLevel,
  reminder: Reminder,
});

/** How a reminder was resolved: an answer, or the state it reached. */
export const ResolvedAction = z.enum([...AckAction.options, ...ReminderState.options]);

export const ReminderResolvedPayload = z.object({
  reminderId: Ulid,
  action: ResolvedAction,
  channel: z.string().nullable(),
});

export const FocusTickPayload = z.object({
  sessionId: Ulid,
  remainingSec: nonNegativeInt(),
});

export const FocusEndedPayload = z.object({
  sessionId: Ulid,
  taskId: Ulid.nullable(),
  title: z.string().nullable(),
});

export const EntityChangedPayload = z.object({
  /** The kind of entity that changed, such as "settings". */
  type: z.string(),
  /** Any form: not every entity is named by a ULID. */
  id: z.string(),
  op: z.enum(["create", "update", "delete"]),
});

export const SystemNoticePayload = z.object({
  level: z.enum(["info", "warning"]),
  message: z.string(),
});

/** The payload record of each event type; exactly these eight types exist. */
export const eventPayloads = {
  "now_next.updated": NowNext,
  "reminder.fired": ReminderFiredPayload,
  "reminder.escalated": ReminderEscalatedPayload,
  "reminder.resolved": ReminderResolvedPayload,
  "focus.tick": FocusTickPayload,
  "focus.ended": FocusEndedPayload,
  "entity.changed": EntityChangedPayload,
  "system.notice": SystemNoticePayload,
} as const;

export type ServerEventType = keyof typeof eventPayloads;
export const serverEventTypes = Object.keys(eventPayloads) as ServerEventType[];

/** The frame around every event; `payload` is checked against its type's record afterwards. */
export const ServerEventEnvelope = z.object({
  type: z.string(),
  payload: z.unknown(),
  at: Timestamp,
});

export type ServerEvent = {
  [K in ServerEventType]: { type: K; payload: z.output<(typeof eventPayloads)[K]>; at: Timestamp };
}[ServerEventType];

export type EventOf<K extends ServerEventType> = Extract<ServerEvent, { type: K }>;

// A Map, so that names a plain object inherits ("constructor", "__proto__") are not event types.
const payloadOf: ReadonlyMap<string, z.ZodType> = new Map(Object.entries(eventPayloads));

/** One socket text as a checked event, or null for anything that is not one. Never throws. */
export function parseServerEvent(text: unknown): ServerEvent | null {
  try {
    return parseFrame(text);
  } catch {
    // Text that is not JSON, or nests deep enough to exhaust the stack, is just a bad frame.
    return null;
  }
}

function parseFrame(text: unknown): ServerEvent | null {
  if (typeof text !== "string") return null;
  const envelope = ServerEventEnvelope.safeParse(JSON.parse(text));
  if (!envelope.success) return null;
  const { type, payload, at } = envelope.data;
  const schema = payloadOf.get(type);
  if (!schema) return null;
  const checked = schema.safeParse(payload);
  if (!checked.success) return null;
  return { type, payload: checked.data, at } as ServerEvent;
}
