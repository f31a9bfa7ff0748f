// The accept/refuse table of the request contracts, run against the zod contracts and against
// their JSON Schema export, so that the two cannot drift apart.
import { refusal } from "../shared/model/primitives";
import { ulid } from "./model-fixtures";
import type { listQueries, requestBodies } from "../shared/contracts/catalogue";
import { wholeBodyRefusal } from "../shared/contracts/rules";

export type ContractName = keyof typeof requestBodies | keyof typeof listQueries;

export interface ContractCase {
  contract: ContractName;
  label: string;
  input: unknown;
  /** The accepted value when given; otherwise only acceptance is checked. */
  value?: Record<string, unknown>;
  accepted: boolean;
  /** A refusal message that must be among the refusal's messages. */
  message?: string;
}

const cases: ContractCase[] = [];
const accept = (contract: ContractName, label: string, input: unknown, value?: Record<string, unknown>) =>
  cases.push({ contract, label, input, value, accepted: true });
const refuse = (contract: ContractName, label: string, input: unknown, message?: string) =>
  cases.push({ contract, label, input, accepted: false, message });

const text = (length: number, unit = "x") => unit.repeat(length);
// One code point, two UTF-16 units.
const astral = (length: number) => text(length, "𝄞");
const local = "2024-05-01T10:20";
const device = { deviceName: "Dana's laptop", deviceKind: "desktop" };

// Account
const signUp = { email: "dana@example.com", password: "correct horse", ...device };
accept(
  "SignUpRequest",
  "without locale, read as he, e-mail trimmed and lowered",
  {
    ...signUp,
    email: "  Dana@Example.COM ",
    deviceName: "  Dana's laptop\n",
  },
  { ...signUp, locale: "he" },
);
accept("SignUpRequest", "a name of 80 astral characters", { ...signUp, name: astral(80) });
refuse("SignUpRequest", "a name of 81 astral characters", { ...signUp, name: astral(81) });
refuse("SignUpRequest", "a name of spaces only", { ...signUp, name: "   " });
refuse("SignUpRequest", "device kind telegram", { ...signUp, deviceKind: "telegram" });
refuse("SignUpRequest", "a seven-character password", { ...signUp, password: "1234567" }, refusal.password);
refuse("SignUpRequest", "a malformed e-mail", { ...signUp, email: "dana@@example.com" }, refusal.email);
refuse("SignUpRequest", "an unlisted key", { ...signUp, plan: "paid" });
refuse("SignUpRequest", "a device name of 61 characters", { ...signUp, deviceName: text(61) });
refuse("SignUpRequest", "a body that is not an object", [signUp]);
accept("SignInRequest", "a one-character password", { email: "dana@example.com", password: "x", ...device });
refuse("SignInRequest", "an empty password", { email: "dana@example.com", password: "", ...device });
refuse("SignInRequest", "a password of 201 characters", {
  email: "dana@example.com",
  password: text(201),
  ...device,
});
accept("UpdateMeRequest", "an empty body", {}, {});
accept("UpdateMeRequest", "a null name", { name: null }, { name: null });
refuse("UpdateMeRequest", "an unknown locale", { locale: "fr" });
accept(
  "ResetPasswordRequest",
  "a code with spaces around it",
  {
    email: "dana@example.com",
    code: " 123456 ",
    password: "new secret",
  },
  { email: "dana@example.com", code: "123456", password: "new secret" },
);
refuse("ResetPasswordRequest", "a five-character code", {
  email: "dana@example.com",
  code: "12345",
  password: "new secret",
});
refuse("ResetPasswordRequest", "a 21-character code", {
  email: "dana@example.com",
  code: text(21, "1"),
  password: "new secret",
});
refuse("ForgotPasswordRequest", "no e-mail", {});
refuse("DeleteAccountRequest", "an empty password", { password: "" });

// Tasks
accept(
  "TaskCreateRequest",
  "only a title, with the defaults",
  { title: "Call the bank" },
  {
    title: "Call the bank",
    status: "todo",
    area: "personal",
    priority: 2,
    energy: "medium",
  },
);
accept("TaskCreateRequest", "a local due time without seconds", { title: "x", dueAt: local });
accept("TaskCreateRequest", "a title of 300 characters, not trimmed", { title: ` ${text(298)} ` });
refuse("TaskCreateRequest", "a title of 301 characters", { title: text(301) });
refuse("TaskCreateRequest", "an empty title", { title: "" });
refuse("TaskCreateRequest", "an unlisted key", { title: "x", colour: "red" });
refuse("TaskCreateRequest", "a null due time", { title: "x", dueAt: null });
refuse("TaskCreateRequest", "priority 4", { title: "x", priority: 4 });
refuse("TaskCreateRequest", "an estimate of 0", { title: "x", estimateMin: 0 });
refuse("TaskCreateRequest", "a repeat rule of 201 characters", { title: "x", rrule: text(201) });
refuse("TaskCreateRequest", "a parent that is no ULID", { title: "x", parentId: "parent" }, refusal.ulid);
accept("TaskUpdateRequest", "an empty body", {}, {});
accept("TaskUpdateRequest", "a null due time, which clears it", { dueAt: null }, { dueAt: null });
accept("TaskUpdateRequest", "a local due time", { dueAt: local }, { dueAt: local });
accept("TaskUpdateRequest", "null notes, estimate and cost", {
  notes: null,
  estimateMin: null,
  activationCost: null,
});
refuse("TaskUpdateRequest", "a null title", { title: null });
refuse("TaskUpdateRequest", "a null status", { status: null });
refuse("TaskUpdateRequest", "a due time with minutes and an offset", { dueAt: "2024-05-01T10:20+02:00" });
const snoozes = {
  TaskSnoozeRequest: {},
  AckRequest: { action: "snooze" },
  NowActionRequest: { action: "snooze" },
};
for (const [contract, base] of Object.entries(snoozes) as [keyof typeof snoozes, object][]) {
  accept(contract, "10080 minutes", { ...base, minutes: 10080 });
  refuse(contract, "10081 minutes", { ...base, minutes: 10081 });
  refuse(contract, "0 minutes", { ...base, minutes: 0 });
}
accept("TaskSnoozeRequest", "neither preset nor minutes", {}, {});
accept("TaskSnoozeRequest", "both preset and minutes", { preset: "1h", minutes: 5 });
const step = (title = "Find the form", estimateMin?: number | null) =>
  estimateMin === undefined ? { title } : { title, estimateMin };
accept("BreakdownStepsRequest", "no steps", {}, {});
refuse("BreakdownStepsRequest", "1 step", { steps: [step()] });
accept(
  "BreakdownStepsRequest",
  "2 steps, titles trimmed",
  { steps: [step("  a "), step("b\n", null)] },
  {
    steps: [step("a"), step("b", null)],
  },
);
accept("BreakdownStepsRequest", "8 steps", { steps: Array.from({ length: 8 }, () => step()) });
refuse("BreakdownStepsRequest", "9 steps", { steps: Array.from({ length: 9 }, () => step()) });
refuse("BreakdownStepsRequest", "a step title of spaces only", { steps: [step(), step("   ")] });
accept("BreakdownStepsRequest", "a step estimate of 600", { steps: [step(), step("b", 600)] });
refuse("BreakdownStepsRequest", "a step estimate of 601", { steps: [step(), step("b", 601)] });
refuse("BreakdownStepsRequest", "a step with an unlisted key", {
  steps: [step(), { ...step(), done: false }],
});
refuse("BreakdownDecisionRequest", "accept as text", { accept: "yes" });
accept("TaskListQuery", "no limit, read as 50", {}, { limit: 50 });
accept(
  "TaskListQuery",
  "limit 200 as text, with status",
  { limit: "200", status: "done" },
  { limit: 200, status: "done" },
);
accept("TaskListQuery", "a limit with white space around it", { limit: " 7 " }, { limit: 7 });
accept("TaskListQuery", "an unlisted parameter, ignored", { limit: "1", sort: "title" }, { limit: 1 });
refuse("TaskListQuery", "limit 0", { limit: "0" });
refuse("TaskListQuery", "limit 201", { limit: "201" });
refuse("TaskListQuery", "a limit that is not a number", { limit: "ten" });
refuse("TaskListQuery", "an empty limit", { limit: "" });
refuse("TaskListQuery", "a fractional limit", { limit: "1.5" });
refuse("TaskListQuery", "an unknown status", { status: "later" });

// Notes
accept("NoteUpdateRequest", "archived alone", { archived: true }, { archived: true });
accept("NoteUpdateRequest", "an empty body", {}, {});
accept("NoteUpdateRequest", "20 tags of 50 characters", { tags: Array.from({ length: 20 }, () => text(50)) });
refuse("NoteUpdateRequest", "21 tags", { tags: Array.from({ length: 21 }, () => "t") });
refuse("NoteUpdateRequest", "a tag of 51 characters", { tags: [text(51)] });
refuse("NoteUpdateRequest", "an empty tag", { tags: ["ok", ""] });
refuse("NoteUpdateRequest", "a null title", { title: null });
accept("PageQuery", "no parameters", {}, { limit: 50 });
accept("PageQuery", "a cursor", { limit: "200", cursor: "abc" }, { limit: 200, cursor: "abc" });
accept(
  "NoteCreateRequest",
  "a body only, with the defaults",
  { body: "milk" },
  { body: "milk", tags: [], private: false },
);
refuse("NoteCreateRequest", "no body", { title: "Groceries" });

// Reminders
refuse("ReminderUpdateRequest", "an empty body", {}, wholeBodyRefusal.nothingToUpdate);
refuse("ReminderUpdateRequest", "only an unlisted key", { snooze: true });
accept("ReminderUpdateRequest", "call alone", { call: "never" }, { call: "never" });
accept("ReminderUpdateRequest", "a local fire time", { fireAt: local });
refuse("AckRequest", "no action", { minutes: 5 });
accept("ReminderListQuery", "no state, read as open", {}, { state: "open" });
refuse("ReminderListQuery", "an unknown state", { state: "closed" });

// Now, focus, plan and check-in
accept("NowActionRequest", "skip", { action: "skip" }, { action: "skip" });
refuse("NowActionRequest", "an unknown action", { action: "later" });
accept("StartFocusRequest", "an empty body", {}, {});
accept("StartFocusRequest", "240 minutes", { taskId: ulid(1), minutes: 240 });
refuse("StartFocusRequest", "241 minutes", { minutes: 241 });
refuse("StartFocusRequest", "a lower-case task id", { taskId: ulid(1).toLowerCase() }, refusal.ulid);
refuse("EndFocusRequest", "an unknown outcome", { outcome: "abandoned" });
const ids = (count: number) => Array.from({ length: count }, (_, i) => ulid(i));
accept("DayPlanRequest", "an empty body", {}, {});
accept("DayPlanRequest", "20 tasks", { taskIds: ids(20) });
refuse("DayPlanRequest", "an empty task list", { taskIds: [] });
refuse("DayPlanRequest", "21 tasks", { taskIds: ids(21) });
refuse("DayPlanRequest", "one bad task id among good ones", { taskIds: [...ids(3), "nope"] }, refusal.ulid);
const blocks = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ taskId: ulid(i), startAt: local }));
accept("ApplyDayPlanRequest", "1 block", { blocks: blocks(1) }, { blocks: blocks(1) });
accept("ApplyDayPlanRequest", "20 blocks", { blocks: blocks(20) });
refuse("ApplyDayPlanRequest", "no blocks", { blocks: [] });
refuse("ApplyDayPlanRequest", "21 blocks", { blocks: blocks(21) });
refuse("ApplyDayPlanRequest", "a block without a start", { blocks: [{ taskId: ulid(1) }] });
refuse("CheckinRequest", "an empty body", {}, wholeBodyRefusal.moodOrEnergy);
refuse("CheckinRequest", "mood 0", { mood: 0 });
refuse("CheckinRequest", "energy 6", { energy: 6 });
accept("CheckinRequest", "energy 5 alone", { energy: 5 }, { energy: 5 });
accept("CheckinRequest", "mood and energy", { mood: 1, energy: 3 });
accept("AgendaQuery", "a range with offsets", {
  from: "2024-05-01T00:00:00+03:00",
  to: "2024-05-02T00:00:00+03:00",
});
refuse("AgendaQuery", "no end", { from: local });

// Capture, quiet time, settings, undo, chat and device
accept(
  "CaptureRequest",
  "text with spaces around it, kept trimmed",
  { text: "  buy milk \n", channel: "desktop" },
  {
    text: "buy milk",
    channel: "desktop",
  },
);
accept("CaptureRequest", "10000 characters", { text: text(10000), channel: "desktop" });
refuse("CaptureRequest", "10001 characters", { text: text(10001), channel: "desktop" });
refuse("CaptureRequest", "text of spaces only", { text: " \t ", channel: "desktop" });
refuse("CaptureRequest", "no channel", { text: "buy milk" });
refuse("CaptureRequest", "an unknown channel", { text: "buy milk", channel: "fax" });
accept("QuietRequest", "0 minutes", { minutes: 0 }, { minutes: 0 });
accept("QuietRequest", "720 minutes", { minutes: 720 });
refuse("QuietRequest", "721 minutes", { minutes: 721 });
refuse("QuietRequest", "a fraction", { minutes: 1.5 });
refuse("QuietRequest", "minutes as text", { minutes: "60" });
refuse("SettingsUpdateRequest", "an empty body", {}, wholeBodyRefusal.nothingToUpdate);
accept("SettingsUpdateRequest", "only a null phone", { escalationPhone: null }, { escalationPhone: null });
accept("SettingsUpdateRequest", "a phone number", { escalationPhone: "+972501234567" });
refuse(
  "SettingsUpdateRequest",
  "a phone with spaces",
  { escalationPhone: "+972 50 123 4567" },
  refusal.phone,
);
refuse(
  "SettingsUpdateRequest",
  "a phone with hyphens",
  { escalationPhone: "+972-50-1234567" },
  refusal.phone,
);
accept("SettingsUpdateRequest", "the limits' edges", {
  importantExpireAfterMin: 5,
  criticalExpireAfterMin: 720,
  callAfterMin: 120,
  snoozeShortMin: 5,
  callFromLevel: "off",
});
refuse("SettingsUpdateRequest", "a short snooze of 4 minutes", { snoozeShortMin: 4 });
refuse("SettingsUpdateRequest", "expiry after 721 minutes", { criticalExpireAfterMin: 721 });
refuse("SettingsUpdateRequest", "a call after 121 minutes", { callAfterMin: 121 });
refuse("SettingsUpdateRequest", "a setting the client cannot change", { timezone: "UTC" });
accept("UndoRequest", "an empty body", {}, {});
refuse("UndoRequest", "a group that is no ULID", { groupId: "g1" }, refusal.ulid);
accept("ChatRequest", "4000 astral characters", { text: astral(4000) });
refuse("ChatRequest", "4001 characters", { text: text(4001) });
refuse("ConfirmRequest", "no answer", {});
accept("ChatMessagesQuery", "no limit, read as 50", {}, { limit: 50 });
accept("HeartbeatRequest", "an empty body", {}, {});
accept("HeartbeatRequest", "a last input with a zone", { lastInputAt: "2024-05-01T10:20:30.5+03:00" });
refuse("HeartbeatRequest", "a last input without a zone", { lastInputAt: "2024-05-01T10:20:30" });

// The server's own requests
accept(
  "ReminderCreateRequest",
  "the defaults",
  { targetType: "free", fireAt: local },
  {
    targetType: "free",
    fireAt: local,
    level: "normal",
    call: "auto",
  },
);
refuse("ReminderCreateRequest", "a message of spaces only", {
  targetType: "free",
  fireAt: local,
  message: "  ",
});
accept("CalendarEventCreateRequest", "a title and a start", { title: "Dentist", startsAt: local });
refuse("CalendarEventCreateRequest", "no start", { title: "Dentist" });
refuse("CalendarEventCreateRequest", "1441 minutes to prepare", {
  title: "Dentist",
  startsAt: local,
  prepMinutes: 1441,
});
refuse("CalendarEventCreateRequest", "a null location", {
  title: "Dentist",
  startsAt: local,
  location: null,
});
accept("CalendarEventUpdateRequest", "a null location and notes", { location: null, notes: null });
refuse("CalendarEventUpdateRequest", "a location of 301 characters", { location: text(301) });
refuse("CalendarEventUpdateRequest", "a null title", { title: null });

export const contractCases: readonly ContractCase[] = cases;
