import { z } from "zod";
import { CallMode, DeviceKind, ReminderLevel, ReminderTargetType } from "../model/enums";
import {
  intRange,
  nonNegativeInt,
  textRange,
  Timestamp,
  TimestampInput,
  trimmedText,
  Ulid,
} from "../model/primitives";
import { ListPage } from "../model/replies";
import { NoteFields } from "./notes";
import { AgendaQuery } from "./planning";

// Records and requests of the server that no client operation exchanges.

export const ReminderCreateRequest = z.strictObject({
  targetType: ReminderTargetType,
  targetId: Ulid.optional(),
  message: trimmedText(1, 500).optional(),
  level: ReminderLevel.default("normal"),
  call: CallMode.default("auto"),
  fireAt: TimestampInput,
});

export const NoteCreateRequest = NoteFields.partial().extend({
  body: NoteFields.shape.body,
  tags: NoteFields.shape.tags.default([]),
  private: NoteFields.shape.private.default(false),
});

export const CalendarEvent = z.object({
  id: Ulid,
  title: textRange(1, 300),
  startsAt: Timestamp,
  endsAt: Timestamp,
  allDay: z.boolean(),
  location: z.string().nullable(),
  prepMinutes: nonNegativeInt(),
  importance: ReminderLevel,
  source: z.enum(["local", "google"]),
  notes: z.string().nullable(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});

/** The calendar event fields that the event bodies are made of. */
export const CalendarEventFields = z.strictObject({
  title: textRange(1, 300),
  startsAt: TimestampInput,
  endsAt: TimestampInput,
  allDay: z.boolean(),
  location: z.string().max(300),
  prepMinutes: intRange(0, 1440),
  importance: ReminderLevel,
  notes: z.string(),
});

export const CalendarEventCreateRequest = CalendarEventFields.partial().extend({
  title: CalendarEventFields.shape.title,
  startsAt: CalendarEventFields.shape.startsAt,
});

export const CalendarEventUpdateRequest = CalendarEventFields.partial().extend({
  location: CalendarEventFields.shape.location.nullable().optional(),
  notes: CalendarEventFields.shape.notes.nullable().optional(),
});

/** The same range as the agenda's. */
export const CalendarEventListQuery = AgendaQuery;

export const CalendarEventList = z.object({
  items: z.array(CalendarEvent),
});

export const Device = z.object({
  id: Ulid,
  name: z.string(),
  kind: DeviceKind,
  lastSeenAt: Timestamp.nullable(),
  lastInputAt: Timestamp.nullable(),
  revokedAt: Timestamp.nullable(),
  createdAt: Timestamp,
});

export const DevicePage = ListPage(Device);

export const ServerHealth = z.object({
  ok: z.boolean(),
  db: z.boolean(),
  scheduler: z.object({
    lastBeatAt: Timestamp.nullable(),
    queued: nonNegativeInt(),
  }),
  integrations: z.record(z.string(), z.string()),
});

const serviceState = z.enum(["operational", "degraded", "down"]);

export const ServiceStatus = z.object({
  status: serviceState,
  components: z.array(
    z.object({
      id: z.enum(["api", "database", "scheduler", "telegram", "ai", "calendar", "calls", "email"]),
      state: z.enum([...serviceState.options, "not_configured"]),
    }),
  ),
  checkedAt: Timestamp,
  version: z.string(),
  supportEmail: z.string().nullable(),
});

export type ReminderCreateRequest = z.input<typeof ReminderCreateRequest>;
export type NoteCreateRequest = z.input<typeof NoteCreateRequest>;
export type CalendarEventFields = z.input<typeof CalendarEventFields>;
export type CalendarEventCreateRequest = z.input<typeof CalendarEventCreateRequest>;
export type CalendarEventUpdateRequest = z.input<typeof CalendarEventUpdateRequest>;
export type CalendarEventListQuery = z.input<typeof CalendarEventListQuery>;
export type CalendarEvent = z.output<typeof CalendarEvent>;
export type CalendarEventList = z.output<typeof CalendarEventList>;
export type Device = z.output<typeof Device>;
export type DevicePage = z.output<typeof DevicePage>;
export type ServerHealth = z.output<typeof ServerHealth>;
export type ServiceStatus = z.output<typeof ServiceStatus>;
