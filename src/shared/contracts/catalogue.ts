import type { z } from "zod";
import * as model from "../model";
import * as account from "./account";
import * as notes from "./notes";
import * as planning from "./planning";
import * as reminders from "./reminders";
import * as serverOnly from "./server-only";
import * as service from "./service";
import * as tasks from "./tasks";

/** What the server checks: request bodies (strict) and list queries (not strict). */
export const requestBodies = {
  SignUpRequest: account.SignUpRequest,
  SignInRequest: account.SignInRequest,
  UpdateMeRequest: account.UpdateMeRequest,
  ForgotPasswordRequest: account.ForgotPasswordRequest,
  ResetPasswordRequest: account.ResetPasswordRequest,
  DeleteAccountRequest: account.DeleteAccountRequest,
  TaskCreateRequest: tasks.TaskCreateRequest,
  TaskUpdateRequest: tasks.TaskUpdateRequest,
  TaskSnoozeRequest: tasks.TaskSnoozeRequest,
  BreakdownStepsRequest: tasks.BreakdownStepsRequest,
  BreakdownDecisionRequest: tasks.BreakdownDecisionRequest,
  NoteUpdateRequest: notes.NoteUpdateRequest,
  ReminderUpdateRequest: reminders.ReminderUpdateRequest,
  AckRequest: reminders.AckRequest,
  NowActionRequest: planning.NowActionRequest,
  StartFocusRequest: planning.StartFocusRequest,
  EndFocusRequest: planning.EndFocusRequest,
  DayPlanRequest: planning.DayPlanRequest,
  ApplyDayPlanRequest: planning.ApplyDayPlanRequest,
  CheckinRequest: planning.CheckinRequest,
  CaptureRequest: service.CaptureRequest,
  QuietRequest: service.QuietRequest,
  SettingsUpdateRequest: service.SettingsUpdateRequest,
  UndoRequest: service.UndoRequest,
  ChatRequest: service.ChatRequest,
  ConfirmRequest: service.ConfirmRequest,
  HeartbeatRequest: service.HeartbeatRequest,
  ReminderCreateRequest: serverOnly.ReminderCreateRequest,
  NoteCreateRequest: serverOnly.NoteCreateRequest,
  CalendarEventCreateRequest: serverOnly.CalendarEventCreateRequest,
  CalendarEventUpdateRequest: serverOnly.CalendarEventUpdateRequest,
} satisfies Record<string, z.ZodType>;

export const listQueries = {
  TaskListQuery: tasks.TaskListQuery,
  PageQuery: notes.PageQuery,
  ReminderListQuery: reminders.ReminderListQuery,
  AgendaQuery: planning.AgendaQuery,
  ChatMessagesQuery: service.ChatMessagesQuery,
  CalendarEventListQuery: serverOnly.CalendarEventListQuery,
} satisfies Record<string, z.ZodType>;

/** What the server sends: every reply record, so that its own tests can hold its replies to them. */
export const replyRecords = {
  User: model.User,
  Task: model.Task,
  Reminder: model.Reminder,
  Note: model.Note,
  FocusSession: model.FocusSession,
  Checkin: model.Checkin,
  NowNext: model.NowNext,
  AuthResult: model.AuthResult,
  ExportLink: model.ExportLink,
  TelegramLinkCode: model.TelegramLinkCode,
  TelegramStatus: model.TelegramStatus,
  TaskPage: model.TaskPage,
  NotePage: model.NotePage,
  BreakdownResult: model.BreakdownResult,
  BreakdownProposal: model.BreakdownProposal,
  BreakdownDecision: model.BreakdownDecision,
  CaptureResult: model.CaptureResult,
  ReminderList: model.ReminderList,
  UndoResult: model.UndoResult,
  EndFocusResult: model.EndFocusResult,
  FocusCurrent: model.FocusCurrent,
  Agenda: model.Agenda,
  QuietResult: model.QuietResult,
  CalendarStatus: model.CalendarStatus,
  CalendarConnect: model.CalendarConnect,
  ChatReply: model.ChatReply,
  ChatMessages: model.ChatMessages,
  MemoryFacts: model.MemoryFacts,
  DayPlan: model.DayPlan,
  ApplyDayPlanResult: model.ApplyDayPlanResult,
  Settings: model.Settings,
  CalendarEvent: serverOnly.CalendarEvent,
  CalendarEventList: serverOnly.CalendarEventList,
  DevicePage: serverOnly.DevicePage,
  ServerHealth: serverOnly.ServerHealth,
  ServiceStatus: serverOnly.ServiceStatus,
} satisfies Record<string, z.ZodType>;
