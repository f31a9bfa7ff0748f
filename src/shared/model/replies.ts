import { z } from "zod";
import { withHandRule } from "./annotations";
import { ChatMessage, FocusSession, MemoryFact, Note, Reminder, Task, User } from "./entities";
import { CallFromLevel, EnergyLevel, ReminderLevel, ReminderState } from "./enums";
import { integer, intRange, isAbsoluteUrl, nonNegativeInt, TimeOfDay, Timestamp, Ulid } from "./primitives";

/** One page of a paged list; the last page has no cursor (null, or an empty text). */
export const ListPage = <T extends z.ZodType>(item: T) =>
  z.object({
    items: z.array(item),
    nextCursor: z.string().nullable(),
  });
export type ListPage<T> = { items: T[]; nextCursor: string | null };

export const TaskPage = ListPage(Task);
export const NotePage = ListPage(Note);

export const AuthResult = z.object({
  user: User,
  deviceId: Ulid,
  token: z.string().min(40),
});

export const ExportLink = z.object({
  url: z.string(),
  expiresAt: Timestamp,
});

export const TelegramLinkCode = z.object({
  code: z.string(),
  link: z.string().nullable(),
  expiresAt: Timestamp,
});

export const TelegramStatus = z.object({
  linked: z.boolean(),
  chat: z
    .object({
      name: z.string().nullable(),
      linkedAt: Timestamp,
    })
    .nullable(),
});

export const BreakdownResult = z.object({
  parent: Task,
  steps: z.array(Task),
  groupId: z.string(),
});

export const BreakdownProposal = z.object({
  proposalId: Ulid,
  taskId: Ulid,
  title: z.string(),
  steps: z.array(
    z.object({
      title: z.string(),
      estimateMin: integer().nullable(),
    }),
  ),
});

export const BreakdownDecision = z.object({
  accepted: z.boolean(),
  result: BreakdownResult.nullable(),
});

export const CreatedRef = z.object({
  type: z.enum(["task", "note", "event", "reminder", "job_application", "person_contact", "activity"]),
  id: Ulid,
  title: z.string(),
});

export const CaptureResult = z.object({
  captureId: Ulid,
  status: z.enum(["processed", "pending", "inbox"]),
  created: z.array(CreatedRef),
  reply: z.string(),
  groupId: Ulid.nullable(),
  transcript: z.string().optional(),
});

export const ReminderList = z.object({
  items: z.array(Reminder),
});

export const UndoResult = z.object({
  undone: z.boolean(),
  reverted: z.array(
    z.object({
      action: z.string(),
      entityType: z.string(),
      entityId: z.string().min(1),
    }),
  ),
});

export const EndFocusResult = z.object({
  session: FocusSession,
  next: FocusSession.nullable(),
});

export const FocusCurrent = z.object({
  session: FocusSession.nullable(),
  awaitingOutcome: z.boolean(),
});

export const AgendaReminder = z.object({
  id: Ulid,
  fireAt: Timestamp,
  level: ReminderLevel,
  state: ReminderState,
});

export const AgendaItem = z.object({
  kind: z.enum(["event", "task", "reminder"]),
  id: Ulid,
  title: z.string(),
  at: Timestamp,
  timing: z.enum(["starts", "scheduled", "due", "fires"]),
  endsAt: Timestamp.nullable(),
  allDay: z.boolean(),
  rolledOver: z.boolean(),
  importance: ReminderLevel.nullable(),
  reminders: z.array(AgendaReminder),
});

export const Agenda = z.object({
  items: z.array(AgendaItem),
});

export const QuietResult = z.object({
  until: Timestamp.nullable(),
});

export const CalendarStatus = z.object({
  configured: z.boolean(),
  connected: z.boolean(),
  lastSyncAt: Timestamp.nullable(),
  lastError: z.enum(["auth", "failed"]).nullable(),
});

export const CalendarConnect = z.object({
  // The page opens it in the browser, so control characters are taken out of the value.
  url: withHandRule(
    z
      .string()
      .trim()
      .refine(isAbsoluteUrl, "Invalid URL")
      .overwrite((url) => url.replace(/[\t\n\r]/g, "")),
    {
      check:
        "after trimming, parses as an absolute URL of any scheme; tabs, line feeds and carriage returns are removed from the value",
    },
  ),
});

export const ChatReply = z.object({
  reply: z.string(),
  groupId: Ulid.nullable(),
  confirmationId: Ulid.nullable(),
  confirmationKind: z.enum(["delete", "remember", "forget"]).nullable().default(null),
});

export const ChatMessages = z.object({
  items: z.array(ChatMessage),
});

export const MemoryFacts = z.object({
  items: z.array(MemoryFact),
});

export const PlanBlock = z.object({
  taskId: Ulid,
  title: z.string(),
  estimateMin: integer().nullable(),
  startAt: Timestamp.nullable(),
});

export const DayPlan = z.object({
  energy: EnergyLevel,
  blocks: z.array(PlanBlock),
});

export const ApplyDayPlanResult = z.object({
  tasks: z.array(Task),
  groupId: z.string(),
});

/** The user's service settings. The client edits six of them and carries the rest unchanged. */
export const Settings = z.object({
  timezone: z.string(),
  locale: z.string(),
  quietHoursStart: TimeOfDay,
  quietHoursEnd: TimeOfDay,
  morningCheckinAt: TimeOfDay,
  eveningCheckinAt: TimeOfDay,
  weeklyReviewDay: intRange(0, 6),
  weeklyReviewAt: TimeOfDay,
  proactiveBudgetPerDay: nonNegativeInt(),
  importantExpireAfterMin: intRange(5, 720),
  criticalExpireAfterMin: intRange(5, 720),
  callFromLevel: CallFromLevel,
  callAfterMin: intRange(5, 120),
  snoozeShortMin: intRange(5, 120),
  // Any text in a reply; only what the client sets must be a phone number.
  escalationPhone: z.string().nullable(),
  jobDailyGoal: nonNegativeInt(),
  projectNudgeAfterDays: nonNegativeInt(),
  hyperfocusBreakAfterMin: nonNegativeInt(),
  preferences: z.record(z.string(), z.unknown()),
  updatedAt: Timestamp,
});

export type AuthResult = z.output<typeof AuthResult>;
export type ExportLink = z.output<typeof ExportLink>;
export type TelegramLinkCode = z.output<typeof TelegramLinkCode>;
export type TelegramStatus = z.output<typeof TelegramStatus>;
export type BreakdownResult = z.output<typeof BreakdownResult>;
export type BreakdownProposal = z.output<typeof BreakdownProposal>;
export type BreakdownDecision = z.output<typeof BreakdownDecision>;
export type CreatedRef = z.output<typeof CreatedRef>;
export type CaptureResult = z.output<typeof CaptureResult>;
export type ReminderList = z.output<typeof ReminderList>;
export type UndoResult = z.output<typeof UndoResult>;
export type EndFocusResult = z.output<typeof EndFocusResult>;
export type FocusCurrent = z.output<typeof FocusCurrent>;
export type AgendaReminder = z.output<typeof AgendaReminder>;
export type AgendaItem = z.output<typeof AgendaItem>;
export type Agenda = z.output<typeof Agenda>;
export type QuietResult = z.output<typeof QuietResult>;
export type CalendarStatus = z.output<typeof CalendarStatus>;
export type CalendarConnect = z.output<typeof CalendarConnect>;
export type ChatReply = z.output<typeof ChatReply>;
export type ChatMessages = z.output<typeof ChatMessages>;
export type MemoryFacts = z.output<typeof MemoryFacts>;
export type PlanBlock = z.output<typeof PlanBlock>;
export type DayPlan = z.output<typeof DayPlan>;
export type ApplyDayPlanResult = z.output<typeof ApplyDayPlanResult>;
export type Settings = z.output<typeof Settings>;
