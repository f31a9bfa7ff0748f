import { z } from "zod";
import {
  AckAction,
  ActivationCost,
  Area,
  CallMode,
  EnergyLevel,
  FocusOutcome,
  Locale,
  MemoryCategory,
  NoteSource,
  NowMode,
  Plan,
  ReminderLevel,
  ReminderState,
  ReminderTargetType,
  TaskStatus,
} from "./enums";
import { integer, intRange, nonNegativeInt, positiveInt, textRange, Timestamp, Ulid } from "./primitives";

// Presence: a bare schema is required, `.nullable()` must be present but may be null,
// `.optional()` may be absent, `.default(v)` reads an absent key as v. Unlisted keys are dropped.

export const User = z.object({
  id: Ulid,
  // Shown as given: the server vouches for it.
  email: z.string(),
  name: z.string().nullable(),
  locale: Locale,
  plan: Plan,
  emailVerified: z.boolean(),
  createdAt: Timestamp,
});

export const Task = z.object({
  id: Ulid,
  title: textRange(1, 300),
  notes: z.string().nullable(),
  status: TaskStatus,
  area: Area,
  priority: intRange(1, 3),
  energy: EnergyLevel,
  estimateMin: positiveInt().nullable(),
  activationCost: ActivationCost.nullable().default(null),
  dueAt: Timestamp.nullable(),
  scheduledAt: Timestamp.nullable(),
  snoozedUntil: Timestamp.nullable(),
  parentId: Ulid.nullable(),
  projectId: Ulid.nullable(),
  rrule: z.string().nullable(),
  seriesId: Ulid.nullable().optional(),
  snoozeCount: nonNegativeInt(),
  completedAt: Timestamp.nullable(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});

export const Reminder = z.object({
  id: Ulid,
  targetType: ReminderTargetType,
  targetId: Ulid.nullable(),
  message: z.string(),
  level: ReminderLevel,
  call: CallMode,
  fireAt: Timestamp,
  state: ReminderState,
  step: nonNegativeInt(),
  nextStepAt: Timestamp.nullable(),
  ackedAt: Timestamp.nullable(),
  ackAction: AckAction.nullable(),
  createdAt: Timestamp,
});

export const Note = z.object({
  id: Ulid,
  title: z.string().nullable(),
  body: z.string(),
  tags: z.array(z.string()),
  source: NoteSource,
  projectId: Ulid.nullable(),
  taskId: Ulid.nullable(),
  private: z.boolean(),
  archived: z.boolean(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});

export const FocusSession = z.object({
  id: Ulid,
  taskId: Ulid.nullable(),
  title: z.string().nullable(),
  startedAt: Timestamp,
  plannedEndAt: Timestamp,
  endedAt: Timestamp.nullable(),
  outcome: FocusOutcome.nullable(),
});

export const ChatMessage = z.object({
  id: Ulid,
  role: z.enum(["user", "assistant"]),
  text: z.string(),
  createdAt: Timestamp,
});

export const MemoryFact = z.object({
  id: Ulid,
  fact: z.string(),
  category: MemoryCategory,
  createdAt: Timestamp,
});

export const Checkin = z.object({
  mood: intRange(1, 5).nullable(),
  energy: intRange(1, 5).nullable(),
  at: Timestamp.nullable(),
});

export const NowItem = z.object({
  kind: z.enum(["task", "event", "block"]),
  id: Ulid,
  title: z.string(),
  startsAt: Timestamp.nullable(),
  leaveAt: Timestamp.nullable(),
  estimateMin: integer().nullable(),
  suggestBreakdown: z.boolean().optional(),
});

export const NowNext = z.object({
  now: NowItem.nullable(),
  next: NowItem.nullable(),
  // Counters here have no bounds: an overrun focus session counts below zero.
  focus: z
    .object({
      sessionId: Ulid,
      plannedEndAt: Timestamp,
      remainingSec: integer(),
    })
    .nullable(),
  openReminder: z
    .object({
      id: Ulid,
      level: ReminderLevel,
      step: integer(),
      message: z.string(),
    })
    .nullable(),
  mode: NowMode,
  reason: z.string(),
  computedAt: Timestamp,
});

export type User = z.output<typeof User>;
export type Task = z.output<typeof Task>;
export type Reminder = z.output<typeof Reminder>;
export type Note = z.output<typeof Note>;
export type FocusSession = z.output<typeof FocusSession>;
export type ChatMessage = z.output<typeof ChatMessage>;
export type MemoryFact = z.output<typeof MemoryFact>;
export type Checkin = z.output<typeof Checkin>;
export type NowItem = z.output<typeof NowItem>;
export type NowNext = z.output<typeof NowNext>;
