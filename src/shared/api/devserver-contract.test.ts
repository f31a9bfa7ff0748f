// The contract test: the real API client against the running stand-in server
// (scripts/test-session starts one and exports KORVANE_DEVSERVER_URL). Every
// operation is called at least once and every reply passes its record, since
// the client validates each one; the live socket brings an event after a change.
import { readFileSync } from "node:fs";
import { afterAll, describe, expect, it } from "vitest";
import WebSocket from "ws";
import { parseServerEvent, type ServerEvent } from "../model";
import { ApiClient, ApiError, socketUrl, type FetchFn } from ".";

const serverUrl = process.env.KORVANE_DEVSERVER_URL;
const serverLog = process.env.KORVANE_DEVSERVER_LOG;
if (!serverUrl) {
  console.warn("API contract against the stand-in server: SKIPPED, KORVANE_DEVSERVER_URL is not set");
}

const nodeFetch: FetchFn = (url, init) => fetch(url, init);

/** Every operation of the client: its methods but the constructor and its own helpers. */
const helpers = new Set(["constructor", "request", "exchange", "get"]);
const operations = Object.getOwnPropertyNames(ApiClient.prototype).filter((name) => !helpers.has(name));

/** A client that notes which operations were called. */
function recording(client: ApiClient, called: Set<string>): ApiClient {
  return new Proxy(client, {
    get(target, name, receiver) {
      const value = Reflect.get(target, name, receiver);
      if (typeof value !== "function" || typeof name !== "string" || !operations.includes(name)) return value;
      return (...args: unknown[]) => {
        called.add(name);
        return value.apply(target, args);
      };
    },
  });
}

/** The password-reset code the server printed for this address. */
function resetCodeFor(email: string): string {
  const lines = readFileSync(serverLog!, "utf8").split("\n");
  const line = lines.reverse().find((l) => l.startsWith(`password reset code for ${email}: `));
  if (!line) throw new Error(`no reset code for ${email} in ${serverLog}`);
  return line.slice(
    `password reset code for ${email}: `.length,
    `password reset code for ${email}: `.length + 6,
  );
}

/** Follows a link the stand-in serves in place of an outside service, answering its form. */
async function submitForm(url: string, fields: Record<string, string>): Promise<number> {
  const reply = await fetch(url, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: new URLSearchParams(fields).toString(),
  });
  return reply.status;
}

function liveSocket(token: string): { events: ServerEvent[]; opened: Promise<void>; close(): void } {
  const events: ServerEvent[] = [];
  const socket = new WebSocket(socketUrl(serverUrl!), { headers: { Authorization: `Bearer ${token}` } });
  socket.on("message", (data, isBinary) => {
    const event = isBinary ? null : parseServerEvent(data.toString());
    if (event) events.push(event);
  });
  const opened = new Promise<void>((resolve, reject) => {
    socket.once("open", () => resolve());
    socket.once("error", reject);
  });
  return { events, opened, close: () => socket.close(1000) };
}

async function until<T>(check: () => T | undefined, what: string, ms = 5000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const found = check();
    if (found !== undefined) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

describe.skipIf(!serverUrl)("API client against the stand-in server", () => {
  const called = new Set<string>();
  const email = `contract-${crypto.randomUUID()}@example.com`;
  const password = "correct horse battery staple";
  const device = { deviceName: "Desktop (Linux)", deviceKind: "desktop" as const };
  const sockets: Array<{ close(): void }> = [];
  afterAll(() => sockets.forEach((s) => s.close()));

  it("answers every operation with the record the client accepts", { timeout: 60_000 }, async () => {
    const anonymous = recording(new ApiClient(serverUrl!, null, nodeFetch), called);

    // Account.
    const signedUp = await anonymous.signUp({
      email: ` ${email.toUpperCase()} `,
      password,
      name: "Contract",
      locale: "en",
      ...device,
    });
    expect(signedUp.user.email).toBe(email);
    expect(signedUp.token.length).toBeGreaterThanOrEqual(40);
    await expect(anonymous.signUp({ email, password, locale: "en", ...device })).rejects.toMatchObject({
      status: 409,
      code: "EMAIL_TAKEN",
    });
    await expect(anonymous.signIn({ email, password: "wrong", ...device })).rejects.toMatchObject({
      status: 401,
      code: "INVALID_CREDENTIALS",
    });
    const second = await anonymous.signIn({ email, password, ...device });
    let api = recording(new ApiClient(serverUrl!, signedUp.token, nodeFetch), called);
    await expect(new ApiClient(serverUrl!, "not-a-token", nodeFetch).me()).rejects.toMatchObject({
      status: 401,
    });

    expect((await api.me()).name).toBe("Contract");
    expect((await api.updateMe({ name: "Contract Test" })).name).toBe("Contract Test");
    await api.resendVerification();
    expect((await api.exportLink()).url).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/export\//);
    await api.heartbeat(new Date().toISOString());
    await api.heartbeat();
    await api.revokeDevice(second.deviceId);
    await expect(new ApiClient(serverUrl!, second.token, nodeFetch).me()).rejects.toMatchObject({
      status: 401,
    });

    // The messenger link, through the bot page the stand-in serves.
    expect((await api.telegramStatus()).linked).toBe(false);
    const code = await api.telegramLink();
    expect(await submitForm(code.link!, {})).toBe(200);
    expect((await api.telegramStatus()).linked).toBe(true);
    expect((await api.telegramUnlink()).linked).toBe(false);

    // The live socket: a change made now comes back as an event.
    const live = liveSocket(signedUp.token);
    sockets.push(live);
    await live.opened;
    await until(() => live.events.find((e) => e.type === "now_next.updated"), "the greeting");

    // Tasks, breakdown, undo.
    const task = await api.createTask({ title: "Write the report", estimateMin: 60, priority: 1 });
    const changed = await until(
      () => live.events.find((e) => e.type === "entity.changed" && e.payload.id === task.id),
      "entity.changed of the new task",
    );
    expect(changed.payload).toMatchObject({ type: "task", op: "create" });
    expect((await api.updateTask(task.id, { dueAt: "2030-01-01T10:00" })).dueAt).not.toBeNull();
    const snoozed = await api.snoozeTask(task.id, { preset: "1h" });
    expect(snoozed.status).toBe("snoozed");
    await api.updateTask(task.id, { status: "todo" });
    const repeating = await api.createTask({ title: "Water the plants", rrule: "FREQ=DAILY" });
    expect((await api.stopRepeating(repeating.id)).rrule).toBeNull();
    const proposal = await api.breakdownProposal(task.id);
    const decided = await api.decideBreakdown(proposal.proposalId, true);
    expect(decided.result?.steps.length).toBe(proposal.steps.length);
    await expect(api.breakdown(task.id)).rejects.toMatchObject({ status: 409 });
    const other = await api.createTask({ title: "Buy paint, tape and brushes" });
    const broken = await api.breakdown(other.id, [{ title: "paint" }, { title: "tape", estimateMin: 10 }]);
    expect((await api.undoGroup(broken.groupId)).undone).toBe(true);
    await api.deleteTask(repeating.id);
    expect((await api.undo()).undone).toBe(true);
    expect((await api.allTasks("todo")).map((t) => t.title)).toContain("Water the plants");
    const note = await api.taskToNote(repeating.id);
    expect((await api.updateNote(note.id, { archived: true, tags: ["home"] })).archived).toBe(true);
    expect((await api.allNotes()).map((n) => n.id)).toContain(note.id);
    await api.deleteNote(note.id);

    // Capture (stored once per key), reminders.
    const key = crypto.randomUUID();
    const captured = await api.capture("remind me to call the bank in 2 hours\nbuy milk tomorrow", key);
    expect(captured.created.map((c) => c.type)).toEqual(["reminder", "task"]);
    expect(
      (await api.capture("remind me to call the bank in 2 hours\nbuy milk tomorrow", key)).captureId,
    ).toBe(captured.captureId);
    const reminder = captured.created[0]!;
    expect((await api.reminders("open")).items.map((r) => r.id)).toContain(reminder.id);
    expect((await api.updateReminder(reminder.id, { level: "important" })).level).toBe("important");
    expect((await api.ack(reminder.id, { action: "snooze", preset: "short" })).state).toBe("pending");
    expect((await api.ack(reminder.id, { action: "cancel" })).state).toBe("cancelled");
    expect((await api.reminders("all")).items.length).toBeGreaterThanOrEqual(1);

    // Now, focus, day plan, check-in, quiet, agenda.
    expect((await api.now()).now?.id).toBeDefined();
    const skipped = await api.nowAction({ action: "skip" });
    expect(skipped.mode).toBeDefined();
    const session = await api.startFocus({ taskId: task.id, minutes: 25 });
    expect((await api.focusCurrent()).session?.id).toBe(session.id);
    const ended = await api.endFocus(session.id, "continue");
    expect(ended.next?.taskId).toBe(task.id);
    await api.endFocus(ended.next!.id, "break");
    const plan = await api.dayPlan();
    expect(["low", "medium", "high"]).toContain(plan.energy);
    const fit = await api.dayPlan([other.id]);
    expect(fit.blocks[0]?.taskId).toBe(other.id);
    const applied = await api.applyDayPlan({ blocks: [{ taskId: other.id, startAt: "2030-01-01T09:00" }] });
    expect(applied.tasks[0]?.scheduledAt).not.toBeNull();
    expect((await api.saveQuickCheckin({ energy: 4 })).energy).toBe(4);
    expect((await api.quickCheckin()).energy).toBe(4);
    await expect(api.saveQuickCheckin({})).rejects.toMatchObject({ status: 422, code: "VALIDATION" });
    expect((await api.quiet(30)).until).not.toBeNull();
    expect((await api.quiet(0)).until).toBeNull();
    // The calendar, through its consent page. Connected only now: its sample entries sit at
    // fixed times of day, and one in progress would take the now slot from the task above.
    expect((await api.calendarStatus()).configured).toBe(true);
    const consent = new URL((await api.calendarConnect()).url);
    expect(
      await submitForm(consent.toString(), {
        state: consent.searchParams.get("state")!,
        decision: "approve",
      }),
    ).toBe(200);
    expect((await api.calendarSync()).connected).toBe(true);

    const today = new Date();
    const start = new Date(today.getFullYear(), today.getMonth(), today.getDate());
    const end = new Date(start.getTime() + 86_400_000);
    expect((await api.agenda(start.toISOString(), end.toISOString())).items.length).toBeGreaterThan(0);

    // Settings, the coach, memory.
    expect((await api.settings()).snoozeShortMin).toBe(15);
    expect((await api.updateSettings({ snoozeShortMin: 20, escalationPhone: null })).snoozeShortMin).toBe(20);
    await expect(api.updateSettings({})).rejects.toBeInstanceOf(ApiError);
    expect((await api.chat("add call the plumber")).groupId).not.toBeNull();
    const ask = await api.chat("remember that I like tea in the morning");
    expect(ask.confirmationKind).toBe("remember");
    expect((await api.chatConfirm(ask.confirmationId!, true)).groupId).not.toBeNull();
    expect((await api.chatMessages()).items.map((m) => m.role)).toEqual([
      "user",
      "assistant",
      "user",
      "assistant",
      "assistant",
    ]);
    const facts = await api.memoryFacts();
    expect(facts.items.map((f) => f.fact)).toEqual(["I like tea in the morning"]);
    await api.forgetFact(facts.items[0]!.id);
    expect((await api.calendarDisconnect()).connected).toBe(false);

    // A forgotten password, by the code on the server's console; then the account goes.
    await api.forgotPassword(email);
    await expect(
      api.resetPassword({ email, code: "000000x", password: "a new password" }),
    ).rejects.toMatchObject({
      code: "INVALID_CODE",
    });
    await api.resetPassword({ email, code: resetCodeFor(email), password: "a new password" });
    const again = await anonymous.signIn({ email, password: "a new password", ...device });
    api = recording(new ApiClient(serverUrl!, again.token, nodeFetch), called);
    await expect(api.deleteAccount("wrong")).rejects.toMatchObject({ status: 401 });
    const spare = await anonymous.signIn({ email, password: "a new password", ...device });
    await recording(new ApiClient(serverUrl!, spare.token, nodeFetch), called).signOut();
    await api.deleteAccount("a new password");
    await expect(api.me()).rejects.toMatchObject({ status: 401 });

    expect(operations.length).toBe(56);
    expect(operations.filter((name) => !called.has(name))).toEqual([]);
  });
});
