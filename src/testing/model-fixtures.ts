// Valid server records for the tests: each test changes the one field it is about.
import type { ChatReply } from "../shared/model";

export const ulid = (n = 0) => `01HZX3K9Q8${String(n).padStart(16, "0")}`;
export const at = "2024-05-01T10:20:30Z";

export const task = () => ({
  id: ulid(1),
  title: "Call the bank",
  notes: null,
  status: "todo",
  area: "admin",
  priority: 2,
  energy: "low",
  estimateMin: 15,
  activationCost: "high",
  dueAt: null,
  scheduledAt: "2024-05-01T12:00:00+03:00",
  snoozedUntil: null,
  parentId: null,
  projectId: null,
  rrule: null,
  snoozeCount: 0,
  completedAt: null,
  createdAt: at,
  updatedAt: at,
});

export const reminder = () => ({
  id: ulid(2),
  targetType: "task",
  targetId: ulid(1),
  message: "Call the bank",
  level: "important",
  call: "auto",
  fireAt: at,
  state: "sent",
  step: 0,
  nextStepAt: null,
  ackedAt: null,
  ackAction: null,
  createdAt: at,
});

export const nowNext = () => ({
  now: {
    kind: "task",
    id: ulid(1),
    title: "Call the bank",
    startsAt: null,
    leaveAt: null,
    estimateMin: 15,
  },
  next: null,
  focus: { sessionId: ulid(3), plannedEndAt: at, remainingSec: 600 },
  openReminder: { id: ulid(2), level: "critical", step: 1, message: "Call the bank" },
  mode: "focus",
  reason: "A focus session is running",
  computedAt: at,
});

export const settings = () => ({
  timezone: "Asia/Jerusalem",
  locale: "he",
  quietHoursStart: "22:00",
  quietHoursEnd: "07:00",
  morningCheckinAt: "08:30",
  eveningCheckinAt: "21:00",
  weeklyReviewDay: 5,
  weeklyReviewAt: "10:00",
  proactiveBudgetPerDay: 3,
  importantExpireAfterMin: 60,
  criticalExpireAfterMin: 120,
  callFromLevel: "critical",
  callAfterMin: 15,
  snoozeShortMin: 10,
  escalationPhone: null,
  jobDailyGoal: 0,
  projectNudgeAfterDays: 7,
  hyperfocusBreakAfterMin: 90,
  preferences: { theme: "dark", widgets: [1, 2] },
  updatedAt: at,
});

/** The coach's answer; a case names the fields it is about. */
export const chatReply = (fields: Partial<ChatReply> = {}): ChatReply => ({
  reply: "OK",
  groupId: null,
  confirmationId: null,
  confirmationKind: null,
  ...fields,
});
