// The stand-in server that scripts/test-session started for the run: accounts
// through its REST interface, events through its test controls, what it saw from its
// console.
import fs from "node:fs";

export interface SignedUpUser {
  email: string;
  token: string;
  deviceId: string;
}

export interface Reminder {
  id: string;
  message: string;
  level: string;
  state: string;
  fireAt: string;
}

export interface Task {
  id: string;
  title: string;
  status: string;
}

export interface FocusSession {
  id: string;
  taskId: string | null;
  startedAt: string;
  plannedEndAt: string;
  endedAt: string | null;
}

export interface Device {
  id: string;
  name: string;
  lastSeenAt: string | null;
  lastInputAt: string | null;
}

export class StandIn {
  constructor(
    readonly url: string,
    /** The server's console (scripts/test-session's KORVANE_DEVSERVER_LOG). */
    private readonly log: string | null = process.env.KORVANE_DEVSERVER_LOG ?? null,
  ) {}

  private async call<T>(method: string, path: string, token: string | null, body?: unknown): Promise<T> {
    const headers: Record<string, string> = {};
    if (token) headers.authorization = `Bearer ${token}`;
    if (body !== undefined) headers["content-type"] = "application/json";
    const reply = await fetch(`${this.url}/api/v1${path}`, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(10_000),
    });
    const text = await reply.text();
    if (!reply.ok) throw new Error(`${method} ${path}: HTTP ${reply.status} ${text}`);
    return (text ? JSON.parse(text) : null) as T;
  }

  /** Any REST call as the user: what a flow puts on the server and reads back. */
  request<T>(user: SignedUpUser, method: string, path: string, body?: unknown): Promise<T> {
    return this.call<T>(method, path, user.token, body);
  }

  /** A new account with one desktop device; its token is a real device token. */
  async signUp(name = "E2E"): Promise<SignedUpUser> {
    const email = `e2e-${crypto.randomUUID()}@example.com`;
    const result = await this.call<{ token: string; deviceId: string }>("POST", "/auth/sign-up", null, {
      email,
      password: "correct horse battery staple",
      name,
      locale: "en",
      deviceName: "Korvane end-to-end",
      deviceKind: "desktop",
    });
    return { email, token: result.token, deviceId: result.deviceId };
  }

  /** Moves the account to another time zone (the test controls): the client cannot. */
  async setTimeZone(user: SignedUpUser, timeZone: string): Promise<void> {
    await this.call("POST", "/test/settings/timezone", user.token, { timezone: timeZone });
  }

  /** Connects the calendar as if its consent were approved: the stand-in's fixed entries of today and tomorrow come in. */
  async connectCalendar(user: SignedUpUser): Promise<void> {
    await this.call("POST", "/integrations/google/connect", user.token);
    await this.answerCalendarConsent(user, "approve");
  }

  /** Makes a free reminder and fires it now (the test controls). */
  fireReminder(
    user: SignedUpUser,
    reminder: { message: string; level: "normal" | "important" | "critical" },
  ) {
    return this.call<Reminder>("POST", "/test/reminders/fire", user.token, reminder);
  }

  /**
   * Answers the account's newest pending calendar consent as its page would
   * (the page's address reaches only the browser); replies the calendar status.
   */
  answerCalendarConsent(user: SignedUpUser, decision: "approve" | "deny" = "approve") {
    return this.call<{ connected: boolean; lastError: string | null }>(
      "POST",
      "/test/calendar/consent",
      user.token,
      { decision },
    );
  }

  /** Every reminder of the account, handled ones included. */
  async reminders(user: SignedUpUser): Promise<Reminder[]> {
    return (await this.call<{ items: Reminder[] }>("GET", "/reminders?state=all", user.token)).items;
  }

  /** A task of the account; `fields` adds a time or an estimate to the title. */
  createTask(
    user: SignedUpUser,
    title: string,
    fields: { scheduledAt?: string; estimateMin?: number } = {},
  ): Promise<Task> {
    return this.call<Task>("POST", "/tasks", user.token, { title, ...fields });
  }

  async tasks(user: SignedUpUser): Promise<Task[]> {
    return (await this.call<{ items: Task[] }>("GET", "/tasks", user.token)).items;
  }

  /** The running focus session (or the one waiting for its outcome), else null. */
  async currentFocus(user: SignedUpUser): Promise<FocusSession | null> {
    return (await this.call<{ session: FocusSession | null }>("GET", "/focus/current", user.token)).session;
  }

  /** How many times the account's device has opened its live socket, from the server's console. */
  liveSocketsOpened(user: SignedUpUser): number {
    if (!this.log) throw new Error("the stand-in server's console is not known (KORVANE_DEVSERVER_LOG)");
    const line = `live socket open: device ${user.deviceId}`;
    return fs
      .readFileSync(this.log, "utf8")
      .split("\n")
      .filter((l) => l === line).length;
  }

  async devices(user: SignedUpUser): Promise<Device[]> {
    return (await this.call<{ items: Device[] }>("GET", "/devices", user.token)).items;
  }
}
