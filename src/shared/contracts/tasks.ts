import { z } from "zod";
import { ActivationCost, Area, EnergyLevel, SnoozePreset, TaskStatus } from "../model/enums";
import { intRange, positiveInt, textRange, TimestampInput, trimmedText, Ulid } from "../model/primitives";
import { pageLimit, snoozeMinutes } from "./rules";

/** The task fields that the create and update bodies are made of. */
export const TaskFields = z.strictObject({
  title: textRange(1, 300),
  notes: z.string(),
  status: TaskStatus,
  area: Area,
  priority: intRange(1, 3),
  energy: EnergyLevel,
  estimateMin: positiveInt(),
  activationCost: ActivationCost,
  dueAt: TimestampInput,
  scheduledAt: TimestampInput,
  /** Makes the task a step of that task. */
  parentId: Ulid,
  projectId: Ulid,
  /** The repeat rule. */
  rrule: z.string().max(200),
});

const field = TaskFields.shape;

export const TaskCreateRequest = TaskFields.partial().extend({
  title: field.title,
  status: field.status.default("todo"),
  area: field.area.default("personal"),
  priority: field.priority.default(2),
  energy: field.energy.default("medium"),
});

/** A patch: null clears the five fields that may be empty. */
export const TaskUpdateRequest = TaskFields.partial().extend({
  notes: field.notes.nullable().optional(),
  estimateMin: field.estimateMin.nullable().optional(),
  activationCost: field.activationCost.nullable().optional(),
  dueAt: field.dueAt.nullable().optional(),
  scheduledAt: field.scheduledAt.nullable().optional(),
});

export const TaskSnoozeRequest = z.strictObject({
  preset: SnoozePreset.optional(),
  minutes: snoozeMinutes().optional(),
});

export const BreakdownStep = z.strictObject({
  title: trimmedText(1, 200),
  estimateMin: intRange(1, 600).nullable().optional(),
});

/** Without `steps` the server chooses them. */
export const BreakdownStepsRequest = z.strictObject({
  steps: z.array(BreakdownStep).min(2).max(8).optional(),
});

export const BreakdownDecisionRequest = z.strictObject({
  accept: z.boolean(),
});

export const TaskListQuery = z.object({
  limit: pageLimit(),
  /** The `nextCursor` of the previous page. */
  cursor: z.string().optional(),
  status: TaskStatus.optional(),
  area: Area.optional(),
  projectId: Ulid.optional(),
});

export type TaskFields = z.input<typeof TaskFields>;
export type TaskCreateRequest = z.input<typeof TaskCreateRequest>;
export type TaskUpdateRequest = z.input<typeof TaskUpdateRequest>;
export type TaskSnoozeRequest = z.input<typeof TaskSnoozeRequest>;
export type BreakdownStep = z.input<typeof BreakdownStep>;
export type BreakdownStepsRequest = z.input<typeof BreakdownStepsRequest>;
export type BreakdownDecisionRequest = z.input<typeof BreakdownDecisionRequest>;
export type TaskListQuery = z.input<typeof TaskListQuery>;
