// The client's one way of calling the server's REST interface. Each operation
// is one request under `serverUrl` + "/api/v1"; its reply is checked against
// its record before the caller sees it. Nothing is retried here.

import type { z } from "zod";
import type {
  AckRequest,
  ApplyDayPlanRequest,
  CheckinRequest,
  NoteUpdateRequest,
  NowActionRequest,
  ReminderUpdateRequest,
  ResetPasswordRequest,
  SettingsUpdateRequest,
  SignInRequest,
  SignUpRequest,
  StartFocusRequest,
  TaskCreateRequest,
  TaskSnoozeRequest,
  TaskUpdateRequest,
  UpdateMeRequest,
  BreakdownStep,
} from "../contracts";
import {
  Agenda,
  ApplyDayPlanResult,
  AuthResult,
  BreakdownDecision,
  BreakdownProposal,
  BreakdownResult,
  CalendarConnect,
  CalendarStatus,
  CaptureResult,
  ChatMessages,
  ChatReply,
  Checkin,
  DayPlan,
  EndFocusResult,
  ExportLink,
  FocusCurrent,
  FocusSession,
  MemoryFacts,
  Note,
  NotePage,
  NowNext,
  QuietResult,
  Reminder,
  ReminderList,
  Settings,
  Task,
  TaskPage,
  TelegramLinkCode,
  TelegramStatus,
  UndoResult,
  User,
  type FocusOutcome,
  type TaskStatus,
  type Timestamp,
} from "../model";
import { deadline } from "./deadline";
import { formQuery, pathParam } from "./encoding";
import { ErrorEnvelope } from "./envelope";
import { ApiError, NetworkError, UnreadableReply } from "./errors";
import { allPages } from "./paging";
import type { FetchFn, FetchInit, FetchReply } from "./transport";

/** The limit of the calls that wait for the assistant, in place of the fetch function's own. */
export const longCallMs = 150_000;

/** The most items the server gives in one page. */
const pageSize = "200";

export interface RequestOptions {
  /** Any JSON value, sent as compact JSON; absent for no body. */
  body?: unknown;
  /** Further request headers. */
  headers?: Record<string, string>;
  /** Replaces the fetch function's overall time limit. */
  timeoutMs?: number;
}

/** A messenger link code and the server's time (epoch ms) when it answered, null when unknown. */
export type IssuedLinkCode = TelegramLinkCode & { issuedAt: number | null };

function serverTimeOf(reply: FetchReply): number | null {
  const date = reply.headers?.get("Date");
  const time = date ? Date.parse(date) : Number.NaN;
  return Number.isNaN(time) ? null : time;
}

function parseBody(text: string, status: number): unknown {
  try {
    return JSON.parse(text);
  } catch (err) {
    throw new UnreadableReply(status, err);
  }
}

/** A path with its parameters written as URI components: path`/tasks/${id}`. */
function path(parts: TemplateStringsArray, ...params: string[]): string {
  return parts.reduce((out, part, i) => out + pathParam(params[i - 1]!) + part);
}

export class ApiClient {
  constructor(
    /** The server origin, as `normaliseServerUrl` gives it. */
    readonly serverUrl: string,
    /** The device token; null before sign-in. */
    readonly token: string | null,
    readonly fetchFn: FetchFn,
  ) {}

  /**
   * One request. Gives the reply checked against `record`, or nothing when the
   * call has no record. Fails with `NetworkError` when no reply comes, with
   * `ApiError` on a status outside 200 to 299, and otherwise with the failure
   * as it happened (body not read, body not JSON, reply not matching).
   */
  request<R extends z.ZodType>(
    method: string,
    path: string,
    options: RequestOptions & { record: R },
  ): Promise<z.output<R>>;
  request(method: string, path: string, options?: RequestOptions): Promise<void>;
  async request(
    method: string,
    path: string,
    options: RequestOptions & { record?: z.ZodType } = {},
  ): Promise<unknown> {
    return (await this.exchange(method, path, options)).value;
  }

  /** `request`, with the server's own clock at its reply (the reply's Date; null without one). */
  private async exchange(
    method: string,
    path: string,
    options: RequestOptions & { record?: z.ZodType },
  ): Promise<{ value: unknown; serverTime: number | null }> {
    const headers: Record<string, string> = { ...options.headers };
    if (this.token) headers.Authorization = `Bearer ${this.token}`;
    const init: FetchInit = { method, headers };
    if (options.body !== undefined) {
      headers["Content-Type"] = "application/json";
      init.body = JSON.stringify(options.body);
    }
    const limit = options.timeoutMs === undefined ? null : deadline(options.timeoutMs);
    if (limit) init.signal = limit.signal;
    try {
      let reply: FetchReply;
      try {
        reply = await this.fetchFn(`${this.serverUrl}/api/v1${path}`, init);
      } catch (err) {
        throw new NetworkError(err);
      }
      const text = await reply.text();
      // Parsed before the status is looked at: an error page that is not JSON fails as such.
      const data: unknown = text === "" ? undefined : parseBody(text, reply.status);
      if (reply.status < 200 || reply.status > 299) {
        const envelope = ErrorEnvelope.safeParse(data);
        if (envelope.success)
          throw new ApiError(reply.status, envelope.data.error.code, envelope.data.error.message);
        throw new ApiError(reply.status, "HTTP", `HTTP ${reply.status}`);
      }
      return {
        value: options.record ? options.record.parse(data) : undefined,
        serverTime: serverTimeOf(reply),
      };
    } finally {
      limit?.clear();
    }
  }

  private get<R extends z.ZodType>(path: string, record: R): Promise<z.output<R>> {
    return this.request("GET", path, { record });
  }

  // Account

  async signUp(body: SignUpRequest) {
    return this.request("POST", "/auth/sign-up", { body, record: AuthResult });
  }

  async signIn(body: SignInRequest) {
    return this.request("POST", "/auth/sign-in", { body, record: AuthResult });
  }

  async signOut(): Promise<void> {
    return this.request("POST", "/auth/sign-out");
  }

  async forgotPassword(email: string): Promise<void> {
    return this.request("POST", "/auth/forgot-password", { body: { email } });
  }

  async resetPassword(body: ResetPasswordRequest): Promise<void> {
    return this.request("POST", "/auth/reset-password", { body });
  }

  async resendVerification(): Promise<void> {
    return this.request("POST", "/auth/resend-verification");
  }

  async me() {
    return this.get("/me", User);
  }

  async updateMe(body: UpdateMeRequest) {
    return this.request("PATCH", "/me", { body, record: User });
  }

  async exportLink() {
    return this.request("POST", "/me/export-link", { record: ExportLink });
  }

  async deleteAccount(password: string): Promise<void> {
    return this.request("DELETE", "/me", { body: { password } });
  }

  /** The code, with the server's time when it was issued: its life is judged by the server's clock. */
  async telegramLink(): Promise<IssuedLinkCode> {
    const { value, serverTime } = await this.exchange("POST", "/telegram/link", { record: TelegramLinkCode });
    return { ...(value as TelegramLinkCode), issuedAt: serverTime };
  }

  async telegramStatus() {
    return this.get("/telegram/status", TelegramStatus);
  }

  async telegramUnlink() {
    return this.request("POST", "/telegram/unlink", { record: TelegramStatus });
  }

  /** `lastInputAt`: the user's last input, with its zone; leave it out when unknown. */
  async heartbeat(lastInputAt?: Timestamp): Promise<void> {
    return this.request("POST", "/devices/heartbeat", {
      body: lastInputAt === undefined ? {} : { lastInputAt },
    });
  }

  async revokeDevice(deviceId: string): Promise<void> {
    return this.request("DELETE", path`/devices/${deviceId}`);
  }

  // Now, capture, focus, plan and check-in

  async now() {
    return this.get("/now", NowNext);
  }

  async nowAction(body: NowActionRequest) {
    return this.request("POST", "/now/actions", { body, record: NowNext });
  }

  /** `key`: the idempotency key; the server keeps captures sent again with one key once. */
  async capture(text: string, key: string) {
    return this.request("POST", "/capture", {
      body: { text, channel: "desktop" },
      headers: { "Idempotency-Key": key },
      record: CaptureResult,
    });
  }

  async startFocus(body: StartFocusRequest) {
    return this.request("POST", "/focus", { body, record: FocusSession });
  }

  async focusCurrent() {
    return this.get("/focus/current", FocusCurrent);
  }

  async endFocus(sessionId: string, outcome: FocusOutcome) {
    return this.request("POST", path`/focus/${sessionId}/end`, { body: { outcome }, record: EndFocusResult });
  }

  /** Without task ids the server chooses the tasks. */
  async dayPlan(taskIds?: string[]) {
    return this.request("POST", "/plan/day", {
      body: taskIds === undefined ? {} : { taskIds },
      record: DayPlan,
    });
  }

  async applyDayPlan(body: ApplyDayPlanRequest) {
    return this.request("POST", "/plan/day/apply", { body, record: ApplyDayPlanResult });
  }

  async quickCheckin() {
    return this.get("/checkins/now", Checkin);
  }

  async saveQuickCheckin(body: CheckinRequest) {
    return this.request("POST", "/checkins/now", { body, record: Checkin });
  }

  async quiet(minutes: number) {
    return this.request("POST", "/quiet", { body: { minutes }, record: QuietResult });
  }

  async agenda(from: string, to: string) {
    return this.get(
      `/agenda?${formQuery([
        ["from", from],
        ["to", to],
      ])}`,
      Agenda,
    );
  }

  // Tasks, breakdown and undo

  async allTasks(status: TaskStatus): Promise<Task[]> {
    return allPages((cursor) =>
      this.get(
        `/tasks?${formQuery([
          ["status", status],
          ["limit", pageSize],
          ["cursor", cursor],
        ])}`,
        TaskPage,
      ),
    );
  }

  async createTask(body: TaskCreateRequest) {
    return this.request("POST", "/tasks", { body, record: Task });
  }

  async updateTask(id: string, patch: TaskUpdateRequest) {
    return this.request("PATCH", path`/tasks/${id}`, { body: patch, record: Task });
  }

  async deleteTask(id: string): Promise<void> {
    return this.request("DELETE", path`/tasks/${id}`);
  }

  async snoozeTask(id: string, body: TaskSnoozeRequest) {
    return this.request("POST", path`/tasks/${id}/snooze`, { body, record: Task });
  }

  async stopRepeating(id: string) {
    return this.request("POST", path`/tasks/${id}/stop-repeating`, { record: Task });
  }

  async taskToNote(id: string) {
    return this.request("POST", path`/tasks/${id}/to-note`, { body: {}, record: Note });
  }

  /** Without steps the server chooses them. Waits up to the long-call limit. */
  async breakdown(id: string, steps?: BreakdownStep[]) {
    return this.request("POST", path`/tasks/${id}/breakdown`, {
      body: steps === undefined ? {} : { steps },
      record: BreakdownResult,
      timeoutMs: longCallMs,
    });
  }

  /** Waits up to the long-call limit. */
  async breakdownProposal(id: string) {
    return this.request("POST", path`/tasks/${id}/breakdown/proposal`, {
      record: BreakdownProposal,
      timeoutMs: longCallMs,
    });
  }

  async decideBreakdown(proposalId: string, accept: boolean) {
    return this.request("POST", path`/breakdown-proposals/${proposalId}`, {
      body: { accept },
      record: BreakdownDecision,
    });
  }

  /** Undoes the latest change. */
  async undo() {
    return this.request("POST", "/undo", { body: {}, record: UndoResult });
  }

  async undoGroup(groupId: string) {
    return this.request("POST", "/undo", { body: { groupId }, record: UndoResult });
  }

  // Reminders and notes

  async reminders(state: "open" | "all") {
    return this.get(`/reminders?state=${state}`, ReminderList);
  }

  async updateReminder(id: string, patch: ReminderUpdateRequest) {
    return this.request("PATCH", path`/reminders/${id}`, { body: patch, record: Reminder });
  }

  async ack(reminderId: string, body: AckRequest) {
    return this.request("POST", path`/reminders/${reminderId}/ack`, { body, record: Reminder });
  }

  async allNotes(): Promise<Note[]> {
    return allPages((cursor) =>
      this.get(
        `/notes?${formQuery([
          ["limit", pageSize],
          ["cursor", cursor],
        ])}`,
        NotePage,
      ),
    );
  }

  async updateNote(id: string, patch: NoteUpdateRequest) {
    return this.request("PATCH", path`/notes/${id}`, { body: patch, record: Note });
  }

  async deleteNote(id: string): Promise<void> {
    return this.request("DELETE", path`/notes/${id}`);
  }

  // Settings, calendar, chat and memory

  async settings() {
    return this.get("/settings", Settings);
  }

  async updateSettings(body: SettingsUpdateRequest) {
    return this.request("PATCH", "/settings", { body, record: Settings });
  }

  async calendarStatus() {
    return this.get("/integrations/google", CalendarStatus);
  }

  async calendarConnect() {
    return this.request("POST", "/integrations/google/connect", { record: CalendarConnect });
  }

  async calendarSync() {
    return this.request("POST", "/integrations/google/sync", { record: CalendarStatus });
  }

  async calendarDisconnect() {
    return this.request("POST", "/integrations/google/disconnect", { record: CalendarStatus });
  }

  /** Waits up to the long-call limit. */
  async chat(text: string) {
    return this.request("POST", "/chat", { body: { text }, record: ChatReply, timeoutMs: longCallMs });
  }

  async chatMessages(limit = 50) {
    return this.get(`/chat/messages?limit=${limit}`, ChatMessages);
  }

  async chatConfirm(confirmationId: string, accept: boolean) {
    return this.request("POST", path`/ai/confirm/${confirmationId}`, { body: { accept }, record: ChatReply });
  }

  async memoryFacts() {
    return this.get("/memory/facts", MemoryFacts);
  }

  async forgetFact(id: string): Promise<void> {
    return this.request("DELETE", path`/memory/facts/${id}`);
  }
}
