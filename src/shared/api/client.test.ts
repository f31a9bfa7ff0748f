import { afterEach, describe, expect, it, vi } from "vitest";
import { ZodError, type z } from "zod";
import * as model from "../model";
import { task, ulid } from "../../testing/model-fixtures";
import { ApiClient } from "./client";
import { ApiError, NetworkError, UnreadableReply } from "./errors";
import type { FetchInit, FetchReply } from "./transport";

const server = "https://api.example.com";
const token = "t".repeat(40);

function reply(status: number, text: string): FetchReply {
  return { status, ok: status >= 200 && status <= 299, text: async () => text };
}

interface Sent {
  url: string;
  init: FetchInit;
}

/** A client whose fetch function records each request and answers with `answer`. */
function clientWith(
  answer: (sent: Sent) => FetchReply | Promise<FetchReply>,
  clientToken: string | null = token,
) {
  const sent: Sent[] = [];
  const api = new ApiClient(server, clientToken, async (url, init) => {
    const request = { url, init };
    sent.push(request);
    return answer(request);
  });
  return { api, sent };
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("the operations", () => {
  const id = ulid(7);
  const signIn = {
    email: "d@x.io",
    password: "p".repeat(8),
    deviceName: "Laptop",
    deviceKind: "desktop",
  } as const;
  type Row = [string, (api: ApiClient) => Promise<unknown>, string, string, unknown, z.ZodType | null];
  // name, call, method, path under /api/v1, body (undefined: none), reply record (null: not read)
  const rows: Row[] = [
    [
      "signUp",
      (a) => a.signUp({ ...signIn, name: "Dana" }),
      "POST",
      "/auth/sign-up",
      { ...signIn, name: "Dana" },
      model.AuthResult,
    ],
    ["signIn", (a) => a.signIn(signIn), "POST", "/auth/sign-in", signIn, model.AuthResult],
    ["signOut", (a) => a.signOut(), "POST", "/auth/sign-out", undefined, null],
    [
      "forgotPassword",
      (a) => a.forgotPassword("d@x.io"),
      "POST",
      "/auth/forgot-password",
      { email: "d@x.io" },
      null,
    ],
    [
      "resetPassword",
      (a) => a.resetPassword({ email: "d@x.io", code: "123456", password: "p".repeat(8) }),
      "POST",
      "/auth/reset-password",
      { email: "d@x.io", code: "123456", password: "p".repeat(8) },
      null,
    ],
    [
      "resendVerification",
      (a) => a.resendVerification(),
      "POST",
      "/auth/resend-verification",
      undefined,
      null,
    ],
    ["me", (a) => a.me(), "GET", "/me", undefined, model.User],
    ["updateMe", (a) => a.updateMe({ name: "Dana" }), "PATCH", "/me", { name: "Dana" }, model.User],
    ["exportLink", (a) => a.exportLink(), "POST", "/me/export-link", undefined, model.ExportLink],
    ["deleteAccount", (a) => a.deleteAccount("secret123"), "DELETE", "/me", { password: "secret123" }, null],
    [
      "telegramLink",
      // The time of issue is the reply's Date (below).
      (a) => a.telegramLink().then(({ issuedAt: _, ...code }) => code),
      "POST",
      "/telegram/link",
      undefined,
      model.TelegramLinkCode,
    ],
    ["telegramStatus", (a) => a.telegramStatus(), "GET", "/telegram/status", undefined, model.TelegramStatus],
    [
      "telegramUnlink",
      (a) => a.telegramUnlink(),
      "POST",
      "/telegram/unlink",
      undefined,
      model.TelegramStatus,
    ],
    [
      "heartbeat with a time",
      (a) => a.heartbeat("2024-05-01T10:00:00Z"),
      "POST",
      "/devices/heartbeat",
      { lastInputAt: "2024-05-01T10:00:00Z" },
      null,
    ],
    ["heartbeat without", (a) => a.heartbeat(), "POST", "/devices/heartbeat", {}, null],
    ["revokeDevice", (a) => a.revokeDevice(id), "DELETE", `/devices/${id}`, undefined, null],
    ["now", (a) => a.now(), "GET", "/now", undefined, model.NowNext],
    [
      "nowAction",
      (a) => a.nowAction({ action: "snooze", preset: "15m" }),
      "POST",
      "/now/actions",
      { action: "snooze", preset: "15m" },
      model.NowNext,
    ],
    [
      "capture",
      (a) => a.capture("buy milk", "k-1"),
      "POST",
      "/capture",
      { text: "buy milk", channel: "desktop" },
      model.CaptureResult,
    ],
    [
      "startFocus",
      (a) => a.startFocus({ taskId: id, minutes: 25 }),
      "POST",
      "/focus",
      { taskId: id, minutes: 25 },
      model.FocusSession,
    ],
    ["focusCurrent", (a) => a.focusCurrent(), "GET", "/focus/current", undefined, model.FocusCurrent],
    [
      "endFocus",
      (a) => a.endFocus(id, "done"),
      "POST",
      `/focus/${id}/end`,
      { outcome: "done" },
      model.EndFocusResult,
    ],
    ["dayPlan with tasks", (a) => a.dayPlan([id]), "POST", "/plan/day", { taskIds: [id] }, model.DayPlan],
    ["dayPlan without", (a) => a.dayPlan(), "POST", "/plan/day", {}, model.DayPlan],
    [
      "applyDayPlan",
      (a) => a.applyDayPlan({ blocks: [{ taskId: id, startAt: "2024-05-01T09:00" }] }),
      "POST",
      "/plan/day/apply",
      { blocks: [{ taskId: id, startAt: "2024-05-01T09:00" }] },
      model.ApplyDayPlanResult,
    ],
    ["quickCheckin", (a) => a.quickCheckin(), "GET", "/checkins/now", undefined, model.Checkin],
    [
      "saveQuickCheckin",
      (a) => a.saveQuickCheckin({ mood: 4 }),
      "POST",
      "/checkins/now",
      { mood: 4 },
      model.Checkin,
    ],
    ["quiet", (a) => a.quiet(60), "POST", "/quiet", { minutes: 60 }, model.QuietResult],
    [
      "agenda",
      (a) => a.agenda("2024-05-01T00:00:00.000Z", "2024-05-02T00:00:00.000Z"),
      "GET",
      "/agenda?from=2024-05-01T00%3A00%3A00.000Z&to=2024-05-02T00%3A00%3A00.000Z",
      undefined,
      model.Agenda,
    ],
    ["allTasks", (a) => a.allTasks("todo"), "GET", "/tasks?status=todo&limit=200", undefined, model.TaskPage],
    ["createTask", (a) => a.createTask({ title: "Call" }), "POST", "/tasks", { title: "Call" }, model.Task],
    [
      "updateTask",
      (a) => a.updateTask(id, { status: "done" }),
      "PATCH",
      `/tasks/${id}`,
      { status: "done" },
      model.Task,
    ],
    ["deleteTask", (a) => a.deleteTask(id), "DELETE", `/tasks/${id}`, undefined, null],
    [
      "snoozeTask",
      (a) => a.snoozeTask(id, { minutes: 30 }),
      "POST",
      `/tasks/${id}/snooze`,
      { minutes: 30 },
      model.Task,
    ],
    [
      "stopRepeating",
      (a) => a.stopRepeating(id),
      "POST",
      `/tasks/${id}/stop-repeating`,
      undefined,
      model.Task,
    ],
    ["taskToNote", (a) => a.taskToNote(id), "POST", `/tasks/${id}/to-note`, {}, model.Note],
    [
      "breakdown with steps",
      (a) => a.breakdown(id, [{ title: "a" }, { title: "b", estimateMin: 5 }]),
      "POST",
      `/tasks/${id}/breakdown`,
      { steps: [{ title: "a" }, { title: "b", estimateMin: 5 }] },
      model.BreakdownResult,
    ],
    [
      "breakdown without",
      (a) => a.breakdown(id),
      "POST",
      `/tasks/${id}/breakdown`,
      {},
      model.BreakdownResult,
    ],
    [
      "breakdownProposal",
      (a) => a.breakdownProposal(id),
      "POST",
      `/tasks/${id}/breakdown/proposal`,
      undefined,
      model.BreakdownProposal,
    ],
    [
      "decideBreakdown",
      (a) => a.decideBreakdown(id, false),
      "POST",
      `/breakdown-proposals/${id}`,
      { accept: false },
      model.BreakdownDecision,
    ],
    ["undo", (a) => a.undo(), "POST", "/undo", {}, model.UndoResult],
    ["undoGroup", (a) => a.undoGroup(id), "POST", "/undo", { groupId: id }, model.UndoResult],
    [
      "reminders open",
      (a) => a.reminders("open"),
      "GET",
      "/reminders?state=open",
      undefined,
      model.ReminderList,
    ],
    [
      "reminders all",
      (a) => a.reminders("all"),
      "GET",
      "/reminders?state=all",
      undefined,
      model.ReminderList,
    ],
    [
      "updateReminder",
      (a) => a.updateReminder(id, { level: "critical" }),
      "PATCH",
      `/reminders/${id}`,
      { level: "critical" },
      model.Reminder,
    ],
    [
      "ack",
      (a) => a.ack(id, { action: "on_my_way" }),
      "POST",
      `/reminders/${id}/ack`,
      { action: "on_my_way" },
      model.Reminder,
    ],
    ["allNotes", (a) => a.allNotes(), "GET", "/notes?limit=200", undefined, model.NotePage],
    [
      "updateNote",
      (a) => a.updateNote(id, { archived: true }),
      "PATCH",
      `/notes/${id}`,
      { archived: true },
      model.Note,
    ],
    ["deleteNote", (a) => a.deleteNote(id), "DELETE", `/notes/${id}`, undefined, null],
    ["settings", (a) => a.settings(), "GET", "/settings", undefined, model.Settings],
    [
      "updateSettings",
      (a) => a.updateSettings({ snoozeShortMin: 20 }),
      "PATCH",
      "/settings",
      { snoozeShortMin: 20 },
      model.Settings,
    ],
    [
      "calendarStatus",
      (a) => a.calendarStatus(),
      "GET",
      "/integrations/google",
      undefined,
      model.CalendarStatus,
    ],
    [
      "calendarConnect",
      (a) => a.calendarConnect(),
      "POST",
      "/integrations/google/connect",
      undefined,
      model.CalendarConnect,
    ],
    [
      "calendarSync",
      (a) => a.calendarSync(),
      "POST",
      "/integrations/google/sync",
      undefined,
      model.CalendarStatus,
    ],
    [
      "calendarDisconnect",
      (a) => a.calendarDisconnect(),
      "POST",
      "/integrations/google/disconnect",
      undefined,
      model.CalendarStatus,
    ],
    ["chat", (a) => a.chat("what now?"), "POST", "/chat", { text: "what now?" }, model.ChatReply],
    [
      "chatMessages default",
      (a) => a.chatMessages(),
      "GET",
      "/chat/messages?limit=50",
      undefined,
      model.ChatMessages,
    ],
    [
      "chatMessages 20",
      (a) => a.chatMessages(20),
      "GET",
      "/chat/messages?limit=20",
      undefined,
      model.ChatMessages,
    ],
    [
      "chatConfirm",
      (a) => a.chatConfirm(id, true),
      "POST",
      `/ai/confirm/${id}`,
      { accept: true },
      model.ChatReply,
    ],
    ["memoryFacts", (a) => a.memoryFacts(), "GET", "/memory/facts", undefined, model.MemoryFacts],
    ["forgetFact", (a) => a.forgetFact(id), "DELETE", `/memory/facts/${id}`, undefined, null],
  ];
  const longCalls = new Set(["breakdown with steps", "breakdown without", "breakdownProposal", "chat"]);

  it("cover the 56 operations", () => {
    const names = new Set(rows.map(([name]) => name.split(" ")[0]));
    const methods = Object.getOwnPropertyNames(ApiClient.prototype).filter(
      (m) => !["constructor", "request", "exchange", "get"].includes(m),
    );
    expect([...names].sort()).toEqual(methods.sort());
  });

  it.each(rows)("%s", async (name, call, method, path, body, record) => {
    const checked = { checked: name };
    const paged = record === model.TaskPage || record === model.NotePage;
    if (record)
      vi.spyOn(record, "parse").mockReturnValue(paged ? { items: [checked], nextCursor: null } : checked);
    const { api, sent } = clientWith(() => reply(200, "{}"));

    const result = await call(api);

    expect(result).toEqual(record === null ? undefined : paged ? [checked] : checked);
    expect(sent).toHaveLength(1);
    const [{ url, init }] = sent as [Sent];
    expect(url).toBe(`${server}/api/v1${path}`);
    expect(init.method).toBe(method);
    expect(init.body === undefined ? undefined : JSON.parse(init.body)).toEqual(body);
    expect(init.signal !== undefined).toBe(longCalls.has(name));
  });
});

describe("request headers", () => {
  it.each([
    ["a token", token, { Authorization: `Bearer ${token}` }],
    ["a null token", null, {}],
    ["an empty token", "", {}],
  ])("a body-less call with %s sends only what it must", async (_, clientToken, headers) => {
    const { api, sent } = clientWith(() => reply(204, ""), clientToken);
    await api.signOut();
    await api.me().catch(() => undefined);
    for (const { init } of sent) {
      expect(init.headers).toEqual(headers);
      expect(init.body).toBeUndefined();
    }
  });

  it.each([
    ["taskToNote", (api: ApiClient) => api.taskToNote(ulid(1))],
    ["undo", (api: ApiClient) => api.undo()],
  ])("%s sends the body {} as JSON", async (_, call) => {
    const { api, sent } = clientWith(() => reply(500, ""));
    await call(api).catch(() => undefined);
    expect(sent[0]!.init.body).toBe("{}");
    expect(sent[0]!.init.headers).toEqual({
      Authorization: `Bearer ${token}`,
      "Content-Type": "application/json",
    });
  });

  it("capture sends the idempotency key as given and the text unchanged", async () => {
    const { api, sent } = clientWith(() => reply(500, ""));
    const key = "3b241101-e2bb-4255-8caf-4136c566a962";
    await api.capture("  buy milk\n", key).catch(() => undefined);
    expect(sent[0]!.init.headers).toEqual({
      "Idempotency-Key": key,
      Authorization: `Bearer ${token}`,
      "Content-Type": "application/json",
    });
    expect(sent[0]!.init.body).toBe('{"text":"  buy milk\\n","channel":"desktop"}');
  });
});

describe("from reply to result or failure", () => {
  type Outcome =
    { resolves: unknown } | { rejects: new (...args: never[]) => Error; fields?: Record<string, unknown> };
  const me = (api: ApiClient) => api.me();
  const deleteTask = (api: ApiClient) => api.deleteTask(ulid(1));
  const user = {
    id: ulid(1),
    email: "d@x.io",
    name: "Dana",
    locale: "he",
    plan: "free",
    emailVerified: true,
    createdAt: "2024-05-01T10:20:30Z",
  };
  const cases: [string, (api: ApiClient) => Promise<unknown>, () => Promise<FetchReply>, Outcome][] = [
    ["204 without a body, no record", deleteTask, async () => reply(204, ""), { resolves: undefined }],
    ["204 without a body, a record needed", me, async () => reply(204, ""), { rejects: ZodError }],
    ["2xx not matching its record", me, async () => reply(200, '{"id":"x"}'), { rejects: ZodError }],
    [
      "2xx with unlisted fields",
      me,
      async () => reply(200, JSON.stringify({ ...user, secret: 1 })),
      { resolves: user },
    ],
    [
      "2xx body ignored without a record",
      deleteTask,
      async () => reply(200, '{"deleted":true}'),
      { resolves: undefined },
    ],
    [
      "2xx body not JSON without a record",
      deleteTask,
      async () => reply(200, "deleted"),
      { rejects: UnreadableReply, fields: { status: 200 } },
    ],
    [
      "502 HTML page",
      me,
      async () => reply(502, "<html><body>Bad gateway</body></html>"),
      { rejects: UnreadableReply, fields: { status: 502 } },
    ],
    [
      "502 empty",
      me,
      async () => reply(502, ""),
      { rejects: ApiError, fields: { status: 502, code: "HTTP", message: "HTTP 502" } },
    ],
    [
      "401 envelope",
      me,
      async () =>
        reply(401, '{"error":{"code":"INVALID_CREDENTIALS","message":"Wrong password","details":{"a":1}}}'),
      { rejects: ApiError, fields: { status: 401, code: "INVALID_CREDENTIALS", message: "Wrong password" } },
    ],
    [
      "401 envelope without message",
      me,
      async () => reply(401, '{"error":{"code":"INVALID_CREDENTIALS"}}'),
      { rejects: ApiError, fields: { status: 401, code: "HTTP", message: "HTTP 401" } },
    ],
    [
      "409 JSON of another form",
      deleteTask,
      async () => reply(409, '{"message":"conflict"}'),
      { rejects: ApiError, fields: { status: 409, code: "HTTP", message: "HTTP 409" } },
    ],
    [
      "a 3xx that reaches the client",
      me,
      async () => reply(304, ""),
      { rejects: ApiError, fields: { status: 304, code: "HTTP" } },
    ],
    [
      "fetch function fails",
      me,
      async () => {
        throw new TypeError("connection refused");
      },
      { rejects: NetworkError, fields: { message: "network error: connection refused" } },
    ],
    [
      "body read fails",
      me,
      async () => ({ status: 200, ok: true, text: () => Promise.reject(new RangeError("stream broke")) }),
      { rejects: RangeError, fields: { message: "stream broke" } },
    ],
  ];

  it.each(cases)("%s", async (_, call, answer, outcome) => {
    const { api } = clientWith(answer);
    const result = call(api);
    if ("resolves" in outcome) {
      await expect(result).resolves.toEqual(outcome.resolves);
    } else {
      const err = await result.then(
        () => null,
        (e: unknown) => e,
      );
      expect(err).toBeInstanceOf(outcome.rejects);
      if (outcome.rejects !== NetworkError) expect(err).not.toBeInstanceOf(NetworkError);
      expect(err).toMatchObject(outcome.fields ?? {});
    }
  });
});

describe("the messenger link code", () => {
  const code = { code: "K7Q2", link: null, expiresAt: "2026-12-16T10:10:00Z" };
  it.each<[string, Headers | undefined, number | null]>([
    [
      "carries the server's time of issue from the reply's Date",
      new Headers({ Date: "Wed, 16 Dec 2026 10:00:00 GMT" }),
      Date.UTC(2026, 11, 16, 10),
    ],
    ["without a Date the time of issue is unknown", new Headers(), null],
    ["an unreadable Date tells nothing", new Headers({ Date: "soon" }), null],
    ["an exchange that gives no headers", undefined, null],
  ])("%s", async (_, headers, issuedAt) => {
    const { api } = clientWith(() => ({ ...reply(200, JSON.stringify(code)), headers }));
    await expect(api.telegramLink()).resolves.toEqual({ ...code, issuedAt });
  });
});

describe("path and query encoding", () => {
  it.each([
    ["a/b", "a%2Fb"],
    ["a b", "a%20b"],
    ["משימה", "%D7%9E%D7%A9%D7%99%D7%9E%D7%94"],
    ["v1.2", "v1.2"],
    ["-_.!~*'()", "-_.!~*'()"],
    ["?#%&+", "%3F%23%25%26%2B"],
  ])("the id %j is written %s", async (id, written) => {
    const { api, sent } = clientWith(() => reply(204, ""));
    await api.deleteTask(id);
    expect(sent[0]!.url).toBe(`${server}/api/v1/tasks/${written}`);
  });

  it.each(["", ".", ".."])("the id %j is refused before anything is sent", async (id) => {
    const { api, sent } = clientWith(() => reply(204, ""));
    await expect(api.deleteTask(id)).rejects.toThrow(/invalid path parameter/);
    expect(sent).toEqual([]);
  });

  it("escapes the colons and plus signs of an agenda range", async () => {
    const { api, sent } = clientWith(() => reply(200, '{"items":[]}'));
    await api.agenda("2024-05-01T00:00:00+02:00", "2024-05-01T23:59 +02:00");
    expect(sent[0]!.url).toBe(
      `${server}/api/v1/agenda?from=2024-05-01T00%3A00%3A00%2B02%3A00&to=2024-05-01T23%3A59+%2B02%3A00`,
    );
  });

  it("pages the tasks with the cursor last, form-encoded", async () => {
    const pages = [
      { items: [task()], nextCursor: "a b+c/=" },
      { items: [], nextCursor: null },
    ];
    const { api, sent } = clientWith(() => reply(200, JSON.stringify(pages.shift())));
    await expect(api.allTasks("inbox")).resolves.toHaveLength(1);
    expect(sent.map((s) => s.url.slice(`${server}/api/v1`.length))).toEqual([
      "/tasks?status=inbox&limit=200",
      "/tasks?status=inbox&limit=200&cursor=a+b%2Bc%2F%3D",
    ]);
  });
});

describe("time limits", () => {
  /** A fetch function that answers only when its signal fires, failing with the signal's reason. */
  const untilAborted = (_url: string, init: FetchInit) =>
    new Promise<FetchReply>((_, reject) =>
      init.signal?.addEventListener("abort", () => reject(init.signal!.reason)),
    );

  it("a long call waits 150000 ms, then fails with NetworkError before the reply's status", async () => {
    vi.useFakeTimers();
    const api = new ApiClient(server, token, untilAborted);
    const outcome = api.chat("hello").then(
      () => null,
      (e: unknown) => e,
    );
    await vi.advanceTimersByTimeAsync(149_999);
    expect(vi.getTimerCount()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    const err = await outcome;
    expect(err).toBeInstanceOf(NetworkError);
    expect((err as NetworkError).message).toMatch(/^network error: timed out after 150000 ms/);
  });

  it("a limit that fires while the body is read fails as that failure", async () => {
    vi.useFakeTimers();
    const api = new ApiClient(server, token, async (_url, init) => ({
      status: 200,
      ok: true,
      text: () => untilAborted("", init).then(() => ""),
    }));
    const outcome = api.breakdownProposal(ulid(1)).then(
      () => null,
      (e: unknown) => e,
    );
    await vi.advanceTimersByTimeAsync(150_000);
    const err = await outcome;
    expect(err).toBeInstanceOf(DOMException);
    expect(err).toMatchObject({ name: "TimeoutError" });
  });

  it("a finished long call leaves no timer behind", async () => {
    vi.useFakeTimers();
    const { api } = clientWith(() => reply(500, ""));
    await expect(api.chat("hi")).rejects.toBeInstanceOf(ApiError);
    expect(vi.getTimerCount()).toBe(0);
  });
});
