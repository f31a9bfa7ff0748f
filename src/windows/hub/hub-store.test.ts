import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { errorCode } from "../../shared/hub-rpc";
import { nowNext, reminder, ulid } from "../../testing/model-fixtures";
import type { ServerReply } from "../../testing/hub/fakes";
import {
  captureReply,
  fakeTimers,
  hubHarness,
  serverUrl,
  settle,
  token,
  user,
} from "../../testing/hub/hub-harness";

beforeEach(() => fakeTimers());
afterEach(() => vi.useRealTimers());

const errorBody = (status: number) => ({ status, body: { error: { code: "x", message: "refused" } } });
const storedQueue = JSON.stringify([{ key: "old", text: "buy milk", queuedAt: "2024-05-01T09:00:00.000Z" }]);

describe("the state at construction", () => {
  it.each<[string, Record<string, string>, Record<string, unknown>]>([
    [
      "nothing stored",
      {},
      { opacity: 1, snoozeShortMin: 15, locale: "he", serverUrl: null, queued: 0, paired: false },
    ],
    ["opacity 0.2", { opacity: "0.2" }, { opacity: 0.4 }],
    ["opacity abc", { opacity: "abc" }, { opacity: 1 }],
    ["opacity 0.75", { opacity: "0.75" }, { opacity: 0.75 }],
    ["short snooze abc", { snoozeShortMin: "abc" }, { snoozeShortMin: 15 }],
    ["short snooze 7.5", { snoozeShortMin: "7.5" }, { snoozeShortMin: 15 }],
    ["short snooze 10", { snoozeShortMin: "10" }, { snoozeShortMin: 10 }],
    ["locale en", { locale: "en" }, { locale: "en" }],
    ["locale fr", { locale: "fr" }, { locale: "he" }],
    ["a server URL", { serverUrl }, { serverUrl }],
    ["a waiting capture", { captureQueue: storedQueue }, { queued: 1 }],
    [
      "widgets that are not JSON",
      { widgets: "{" },
      { widgets: expect.objectContaining({ nownext: { enabled: true, size: "medium", layer: "top" } }) },
    ],
    [
      "appearance",
      { appearance: '{"theme":"dark"}' },
      { appearance: { theme: "dark", motion: "system", mascot: true } },
    ],
  ])("%s", (_, kv, expected) => {
    expect(hubHarness({ kv }).store.snapshot()).toMatchObject(expected);
  });

  it.each([
    ["a cached summary", JSON.stringify(nowNext()), nowNext().now.title],
    ["a cache that no longer reads as a summary", JSON.stringify({ ...nowNext(), mode: "sleepy" }), null],
  ])("%s", (_, cache, title) => {
    const { live } = hubHarness({ kv: { nowNextCache: cache } }).store.snapshot();
    expect(live.nowNext?.now?.title ?? null).toBe(title);
    expect(live.connected).toBe(false);
  });
});

describe("init", () => {
  it.each<[string, Record<string, string>, string | null]>([
    ["no token", { serverUrl }, null],
    ["no server URL", {}, token],
    ["an empty token", { serverUrl }, ""],
  ])("%s: signed out, with no connection, heartbeat or flush", async (_, kv, stored) => {
    const hub = hubHarness({ kv, token: stored });
    await hub.store.init();
    expect(hub.store.snapshot()).toMatchObject({ paired: false, serverUrl: kv.serverUrl ?? null });
    expect(hub.sockets.attempts).toHaveLength(0);
    expect(vi.getTimerCount()).toBe(0);
    expect(hub.server.requests).toHaveLength(0);
  });

  it("a token store that fails counts as no token, and the console says why", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    const failure = new Error("Secret Service unavailable");
    vi.mocked(hub.ports.tokenGet).mockRejectedValueOnce(failure);
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await hub.store.init();
    expect(hub.store.snapshot().paired).toBe(false);
    expect(warn).toHaveBeenCalledWith("the device token could not be read", failure);
    warn.mockRestore();
  });

  it("signs in, connects, checks the session; at the connect it beats, flushes and loads the settings", async () => {
    const hub = hubHarness({ kv: { serverUrl, captureQueue: storedQueue, snoozeShortMin: "abc" } });
    await hub.store.init();
    expect(hub.store.snapshot()).toMatchObject({ paired: true, serverUrl, snoozeShortMin: 15 });
    expect(hub.sockets.attempts.map((a) => [a.url, a.headers])).toEqual([
      ["ws://127.0.0.1:8787/api/v1/ws", { Authorization: `Bearer ${token}` }],
    ]);
    await settle();
    expect(hub.server.paths()).toEqual(["GET /me"]);
    hub.sockets.last().open();
    await settle();
    expect(hub.server.paths().slice(1).sort()).toEqual([
      "GET /me",
      "GET /settings",
      "POST /capture",
      "POST /devices/heartbeat",
    ]);
    expect(hub.server.requests.find((r) => r.path === "/devices/heartbeat")!.body).toEqual({
      lastInputAt: "2024-05-01T10:00:00.000Z",
    });
    expect(hub.store.snapshot()).toMatchObject({ queued: 0, snoozeShortMin: 10, live: { connected: true } });
    expect(hub.kv.get("snoozeShortMin")).toBe("10");
  });

  it("a sign-out during the token read leaves the hub signed out", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    const signingIn = hub.store.init();
    hub.store.stop();
    await signingIn;
    expect(hub.store.snapshot().paired).toBe(false);
    expect(hub.sockets.attempts).toHaveLength(0);
  });

  it("paired twice in a row leaves one connection", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    await Promise.all([hub.store.paired(), hub.store.paired()]);
    expect(hub.sockets.attempts).toHaveLength(1);
  });
});

describe("sign-out and 401 paths", () => {
  const drafted = (place: string, text: string) => JSON.stringify([{ place, text, account: ulid(7) }]);
  const kept = {
    serverUrl,
    captureQueue: storedQueue,
    locale: "en",
    appearance: '{"theme":"dark"}',
    widgets: "{}",
    opacity: "0.5",
    snoozeShortMin: "20",
    mainTab: "focus",
    taskGrouping: "area",
    // Text typed and not sent waits for its own account to sign in here again.
    drafts: drafted("coach", "should I tell my manager?"),
    captureWidgetDraft: drafted("capture", "call the clinic"),
    braindumpWidgetDraft: drafted("braindump", "worried about rent"),
  };
  // What the account kept here for this sign-in: none of it reaches the next account on this computer.
  const stored = {
    ...kept,
    deviceId: ulid(5),
    nowNextCache: JSON.stringify(nowNext()),
    onboarding: "pending",
    focusPaused: '{"taskId":"T1","title":"Quarterly report","minutes":12}',
    focusStep: '{"sessionId":"S1","stepId":"T2"}',
    focusBreakUntil: "1767225600000",
  };

  it.each<[string, (hub: ReturnType<typeof hubHarness>) => Promise<void>, string[], boolean]>([
    ["unpair", (hub) => hub.store.unpair(), ["tokenDelete", "hideAlert"], true],
    [
      "a rejected token",
      async (hub) => {
        hub.route((r) =>
          r.path === "/me" ? errorBody(401) : r.path === "/capture" ? errorBody(503) : undefined,
        );
        await hub.store.checkSession();
      },
      ["tokenDelete", "hideAlert", "openMain"],
      false,
    ],
  ])("%s", async (_, signOut, effects, signOutRequest) => {
    const hub = hubHarness({ kv: stored });
    // The waiting capture stays waiting.
    hub.route((r) => (r.path === "/capture" ? errorBody(503) : undefined));
    await hub.connect();
    hub.log.length = 0;
    const socket = hub.sockets.last();
    await signOut(hub);
    expect(hub.log).toEqual(effects);
    expect(hub.server.paths().includes("POST /auth/sign-out")).toBe(signOutRequest);
    // The waiting capture became the account's when the hub learnt who signed in.
    const claimed = JSON.stringify(JSON.parse(storedQueue).map((i: object) => ({ ...i, account: ulid(7) })));
    expect(Object.fromEntries(hub.kv.data)).toEqual({ ...kept, captureQueue: claimed, snoozeShortMin: "10" });
    expect(hub.store.snapshot()).toMatchObject({
      paired: false,
      serverUrl,
      live: { nowNext: null, connected: false },
    });
    expect(socket.closed).toBe(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a failed sign-out request still signs out here", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.connect();
    hub.route((r) => (r.path === "/auth/sign-out" ? { network: true } : undefined));
    await hub.store.unpair();
    expect(hub.store.snapshot().paired).toBe(false);
  });

  it("a token that cannot be deleted while the server may still take it: still signed in and connected, and the call fails", async () => {
    const hub = hubHarness({ kv: stored });
    await hub.connect();
    hub.route((r) => (r.path === "/auth/sign-out" ? { network: true } : undefined));
    vi.mocked(hub.ports.tokenDelete).mockRejectedValueOnce(new Error("Secret Service unavailable"));
    await expect(hub.store.unpair()).rejects.toThrow("Secret Service unavailable");
    expect(hub.kv.get("deviceId")).toBe(ulid(5));
    expect(hub.log).not.toContain("hideAlert");
    expect(hub.store.snapshot()).toMatchObject({ paired: true, live: { connected: true } });
    expect(hub.sockets.last().closed).toBe(0);
    // The operations that need the server still work.
    await hub.store.quiet(10);
    expect(hub.server.paths()).toContain("POST /quiet");
  });

  it.each<[string, ServerReply | undefined]>([
    ["the server took the sign-out", undefined],
    ["the server refused the token already (the account was deleted)", errorBody(401)],
  ])(
    "a token that cannot be deleted but no longer works: %s, and the sign-out finishes",
    async (_, answer) => {
      const hub = hubHarness({ kv: stored });
      await hub.connect();
      if (answer) hub.route((r) => (r.path === "/auth/sign-out" ? answer : undefined));
      vi.mocked(hub.ports.tokenDelete).mockRejectedValueOnce(new Error("Secret Service unavailable"));
      await hub.store.unpair();
      expect(hub.store.snapshot()).toMatchObject({ paired: false, live: { connected: false } });
      expect(hub.kv.get("deviceId")).toBeNull();
      expect(vi.getTimerCount()).toBe(0);
    },
  );

  it("a rejected token that cannot be deleted still signs out here", async () => {
    const hub = hubHarness({ kv: stored });
    await hub.connect();
    hub.route((r) => (r.path === "/me" ? errorBody(401) : undefined));
    vi.mocked(hub.ports.tokenDelete).mockRejectedValueOnce(new Error("Secret Service unavailable"));
    await hub.store.checkSession();
    expect(hub.store.snapshot().paired).toBe(false);
    expect(hub.log).toEqual(expect.arrayContaining(["hideAlert", "openMain"]));
  });

  it("a 401 that answers an earlier session's check is ignored", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    const lateCheck = hub.hold("GET", "/me");
    await hub.store.init();
    await hub.store.paired();
    lateCheck.resolve(errorBody(401));
    await settle();
    expect(hub.store.snapshot().paired).toBe(true);
    expect(hub.log).toEqual([]);
    expect(hub.sockets.attempts.at(-1)!.closed).toBe(0);
  });

  it.each<[string, ServerReply]>([
    ["500", errorBody(500)],
    ["403", errorBody(403)],
    ["no network", { network: true }],
    ["a reply that is not a user", { body: { id: 1 } }],
  ])("a session check failing with %s changes nothing", async (_, reply) => {
    const hub = hubHarness({ kv: { serverUrl } });
    hub.route((r) => (r.path === "/me" ? reply : undefined));
    await hub.store.init();
    await settle();
    expect(hub.store.snapshot().paired).toBe(true);
    expect(hub.log).toEqual([]);
  });
});

describe("event effects", () => {
  const critical = { ...reminder(), level: "critical", message: "Take the pills" };
  const fired = (r: object, actions: string[] = []) => ["reminder.fired", { reminder: r, actions }] as const;

  it.each<[string, "he" | "en", (readonly [string, unknown])[], string[]]>([
    [
      "a critical reminder opens the alert window without a notification",
      "he",
      [fired(critical)],
      ["showAlert"],
    ],
    ["an important reminder below step 2 notifies", "he", [fired(reminder())], ["notify Call the bank"]],
    [
      "a normal reminder at step 2 opens the alert window, then notifies",
      "he",
      [fired({ ...reminder(), level: "normal", step: 2 })],
      ["showAlert", "notify Call the bank"],
    ],
    [
      "the same reminder firing again does not reopen the window",
      "he",
      [fired(critical), fired(critical)],
      ["showAlert"],
    ],
    [
      "resolving the reminder on show hides the window",
      "he",
      [fired(critical), ["reminder.resolved", { reminderId: critical.id, action: "done", channel: null }]],
      ["showAlert", "hideAlert"],
    ],
    [
      "a system notice notifies",
      "he",
      [["system.notice", { level: "warning", message: "Maintenance at 22:00" }]],
      ["notify Maintenance at 22:00"],
    ],
    [
      "a focus end without a title, in Hebrew",
      "he",
      [["focus.ended", { sessionId: ulid(3), taskId: null, title: null }]],
      ["notify ⏱ הזמן נגמר"],
    ],
    [
      "a focus end without a title, in English",
      "en",
      [["focus.ended", { sessionId: ulid(3), taskId: null, title: null }]],
      ["notify ⏱ Time’s up"],
    ],
    ["a focus tick does nothing", "he", [["focus.tick", { sessionId: ulid(3), remainingSec: 60 }]], []],
    ["an invalid event does nothing", "he", [["reminder.fired", { reminder: { id: 1 }, actions: [] }]], []],
  ])("%s", async (_, locale, events, effects) => {
    const hub = hubHarness({ kv: { locale } });
    await hub.connect();
    hub.log.length = 0;
    for (const [type, payload] of events) hub.push(type, payload);
    await settle();
    expect(hub.log).toEqual(effects);
  });

  it("the alert window is opened after the state holding the alert went out", async () => {
    const hub = hubHarness();
    await hub.connect();
    hub.store.subscribe((state) => hub.log.push(`state alert ${state.live.alert?.reminderId ?? "none"}`));
    hub.log.length = 0;
    hub.push(...fired(critical));
    expect(hub.log).toEqual([`state alert ${critical.id}`, "showAlert"]);
  });

  it("a summary is cached as it arrived", async () => {
    const hub = hubHarness();
    await hub.connect();
    hub.push("now_next.updated", nowNext());
    expect(JSON.parse(hub.kv.get("nowNextCache")!)).toEqual(nowNext());
    expect(hub.store.snapshot().live.nowNext).toEqual(nowNext());
  });

  it.each([
    ["settings", ["GET /me", "GET /settings"], 1],
    ["task", [], 1],
  ])("entity.changed of type %s reloads %j", async (type, reloads, changes) => {
    const hub = hubHarness();
    await hub.connect();
    const before = hub.server.requests.length;
    const counted = hub.store.snapshot().live.changes;
    hub.push("entity.changed", { type, id: "x", op: "update" });
    await settle();
    expect(hub.server.paths().slice(before).sort()).toEqual(reloads);
    expect(hub.store.snapshot().live.changes - counted).toBe(changes);
  });

  it("the server's locale is adopted and stored, and the widgets follow its direction", async () => {
    const hub = hubHarness({ kv: { locale: "he" } });
    hub.route((r) => (r.path === "/me" && r.method === "GET" ? { body: user("en") } : undefined));
    await hub.connect();
    expect(hub.store.snapshot().locale).toBe("en");
    expect(hub.kv.get("locale")).toBe("en");
    expect(hub.ports.syncWidgets).toHaveBeenCalledTimes(1);
    // The same locale again changes nothing.
    hub.store.adoptLocale("en");
    expect(hub.ports.syncWidgets).toHaveBeenCalledTimes(1);
  });
});

describe("capture", () => {
  it.each<[string, ServerReply, "sent" | "queued" | "error", number]>([
    ["taken", { status: 201, body: captureReply }, "sent", 0],
    ["refused with 400", errorBody(400), "error", 0],
    ["refused with 404", errorBody(404), "error", 0],
    ["refused with 409", errorBody(409), "error", 0],
    ["refused with 422", errorBody(422), "error", 0],
    ["refused with 401", errorBody(401), "queued", 1],
    ["refused with 408", errorBody(408), "queued", 1],
    ["refused with 429", errorBody(429), "queued", 1],
    ["refused with 503", errorBody(503), "queued", 1],
    ["no network", { network: true }, "queued", 1],
    ["a reply that is not JSON", { body: "ok" }, "queued", 1],
  ])("%s: %s", async (_, reply, outcome, queued) => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.store.init();
    hub.route((r) => (r.path === "/capture" ? reply : undefined));
    const capturing = hub.store.capture("buy milk");
    expect(hub.store.snapshot().queued).toBe(1);
    if (outcome === "error") {
      const err = await capturing.catch((e: unknown) => e);
      expect(errorCode(err)).toBe("error");
    } else {
      await expect(capturing).resolves.toEqual(
        outcome === "sent" ? { status: "sent", reply: "Noted" } : { status: "queued" },
      );
    }
    expect(hub.store.snapshot().queued).toBe(queued);
    expect(hub.store.queue.items()).toHaveLength(queued);
    const request = hub.server.requests.find((r) => r.path === "/capture")!;
    expect(request.headers["Idempotency-Key"]).toBe("key-1");
  });

  it("while signed out it is queued, and sent after the next sign-in and connect", async () => {
    const hub = hubHarness({ kv: { serverUrl }, token: null });
    await hub.store.init();
    await expect(hub.store.capture("buy milk")).resolves.toEqual({ status: "queued" });
    expect(hub.store.snapshot().queued).toBe(1);
    hub.setToken(token);
    await hub.store.paired();
    expect(hub.server.paths()).not.toContain("POST /capture");
    hub.sockets.last().open();
    await settle();
    expect(hub.server.requests.filter((r) => r.path === "/capture").map((r) => r.body)).toEqual([
      { text: "buy milk", channel: "desktop" },
    ]);
    expect(hub.store.snapshot().queued).toBe(0);
  });

  it("the flush timer sends what is waiting every 60000 ms while connected", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    let down = true;
    hub.route((r) => (r.path === "/capture" && down ? errorBody(503) : undefined));
    await hub.connect();
    await hub.store.capture("call mum");
    expect(hub.store.snapshot().queued).toBe(1);
    down = false;
    await vi.advanceTimersByTimeAsync(60_000);
    await settle();
    expect(hub.store.snapshot().queued).toBe(0);
  });

  it.each<[string, string]>([
    ["longer than 10000 characters", "a".repeat(10_001)],
    ["only spaces", " \t "],
    ["empty", ""],
  ])("text %s is refused before it is queued or sent", async (_, text) => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.connect();
    await expect(hub.store.capture(text)).rejects.toThrow(RangeError);
    expect(hub.store.queue.items()).toHaveLength(0);
    expect(hub.server.paths()).not.toContain("POST /capture");
  });

  it("10000 characters counted as code points are taken", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.connect();
    await expect(hub.store.capture("😀".repeat(10_000))).resolves.toMatchObject({ status: "sent" });
  });

  it("an item the server refuses at the flush is kept aside and the user is told its start", async () => {
    const stored = [{ key: "old", text: `${"Call the bank about the card ".repeat(3)}now`, queuedAt: "x" }];
    const hub = hubHarness({ kv: { serverUrl, locale: "en", captureQueue: JSON.stringify(stored) } });
    hub.route((r) => (r.path === "/capture" ? errorBody(422) : undefined));
    await hub.connect();
    expect(hub.store.queue.items()).toEqual([]);
    expect(hub.store.queue.refused()).toEqual([{ ...stored[0], account: ulid(7) }]);
    expect(hub.store.snapshot().queued).toBe(0);
    expect(hub.log).toContain(
      "notify The server refused a saved capture; it is kept on this computer: “\u2068Call the bank about the card Call the ba…\u2069”",
    );
  });
  it("a window's idempotency key is the one sent and queued, so the server keeps the text once", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.store.init();
    hub.route((r) => (r.path === "/capture" ? errorBody(503) : undefined));
    await expect(hub.store.capture("buy milk", "window-key")).resolves.toEqual({ status: "queued" });
    await expect(hub.store.capture("buy milk", "window-key")).resolves.toEqual({ status: "queued" });
    expect(hub.store.queue.items().map((item) => item.key)).toEqual(["window-key"]);
    expect(
      hub.server.requests.filter((r) => r.path === "/capture").map((r) => r.headers["Idempotency-Key"]),
    ).toEqual(["window-key", "window-key"]);
  });

  it.each<[unknown, string]>([
    ["", "empty"],
    ["two words", "with a space"],
    ["k".repeat(201), "over 200"],
    [7, "a number"],
  ])("a key %j (%s) is refused and nothing is queued", async (key) => {
    const hub = hubHarness({ kv: { serverUrl } });
    await hub.store.init();
    await expect(hub.store.capture("buy milk", key)).rejects.toThrow();
    expect(hub.store.queue.items()).toHaveLength(0);
  });

  it("text that is not text is refused and nothing is queued", async () => {
    const hub = hubHarness();
    await expect(hub.store.capture({ text: "x" })).rejects.toThrow(TypeError);
    expect(hub.store.snapshot().queued).toBe(0);
  });
});

describe("queued captures and accounts", () => {
  const dana = ulid(7);
  const noa = ulid(8);
  it("each item goes to the account it was captured under, once; nothing crosses accounts", async () => {
    const hub = hubHarness({ kv: { serverUrl } });
    let who = dana;
    let online = false;
    /** What reached the server, as [account, text]. */
    const delivered: [string, string][] = [];
    hub.route((r) => {
      if (r.path === "/me") return { body: { ...user(), id: who } };
      if (r.path !== "/capture") return undefined;
      if (!online) return { network: true };
      delivered.push([who, (r.body as { text: string }).text]);
      return undefined;
    });
    const signIn = async (account: string) => {
      who = account;
      hub.setToken(token);
      await hub.store.paired();
      hub.sockets.last().open();
      await settle();
    };
    await hub.connect();
    await expect(hub.store.capture("dana's first")).resolves.toEqual({ status: "queued" });
    await hub.store.unpair();
    await expect(hub.store.capture("signed out")).resolves.toEqual({ status: "queued" });

    // Another account signs in: it gets what nobody owned, never Dana's.
    online = true;
    await signIn(noa);
    expect(delivered).toEqual([[noa, "signed out"]]);
    expect(hub.store.snapshot().queued).toBe(0);
    online = false;
    await hub.store.capture("noa's");
    await hub.store.unpair();

    // Dana is back: her item goes, once, and Noa's stays queued.
    online = true;
    await signIn(dana);
    await hub.store.flushQueue();
    expect(delivered).toEqual([
      [noa, "signed out"],
      [dana, "dana's first"],
    ]);
    expect(hub.store.queue.items().map((i) => [i.text, i.account])).toEqual([["noa's", noa]]);
    expect(hub.store.snapshot().queued).toBe(0);
  });

  it("items stored before accounts were kept belong to the first account that signs in", async () => {
    const stored = [{ key: "old", text: "from before", queuedAt: "x" }];
    const hub = hubHarness({ kv: { serverUrl, captureQueue: JSON.stringify(stored) } });
    await hub.connect();
    const sent = hub.server.requests.filter((r) => r.path === "/capture").map((r) => r.body);
    expect(sent).toEqual([{ text: "from before", channel: "desktop" }]);
    expect(hub.store.queue.items()).toEqual([]);
  });
});

describe("operations", () => {
  it("openMain numbers the requests of this start of the hub and opens the main window", async () => {
    const hub = hubHarness();
    await hub.store.openMain({ view: "focus" });
    await hub.store.openMain({ ask: "What now?" });
    const run = hub.store.run;
    expect(hub.states.map((s) => s.mainRequest)).toEqual([
      { view: "focus", seq: 1, run },
      { ask: "What now?", seq: 2, run },
    ]);
    expect(hub.log).toEqual(["openMain", "openMain"]);
    expect(run).toEqual(expect.any(String));
    // A hub page that loaded again counts from 1 under another name.
    const again = hubHarness();
    again.ports.newKey = () => "another start";
    await again.store.openMain({ view: "notes" });
    expect(again.store.snapshot().mainRequest).toEqual({ view: "notes", seq: 1, run: "another start" });
  });

  it.each([
    ["snooze", { action: "snooze", preset: "short" }],
    ["done", { action: "done" }],
  ] as const)("ack with %s sends %j, then clears the alert of that reminder", async (action, body) => {
    const hub = hubHarness();
    await hub.connect();
    const critical = { ...reminder(), level: "critical" };
    hub.push("reminder.fired", { reminder: critical, actions: [] });
    await hub.store.ack(critical.id, action);
    expect(hub.server.requests.at(-1)).toMatchObject({
      method: "POST",
      path: `/reminders/${critical.id}/ack`,
      body,
    });
    expect(hub.store.snapshot().live.alert).toBeNull();
    expect(hub.log.slice(-1)).toEqual(["hideAlert"]);
  });

  it("ack takes only the answers the reminder offers, and sends nothing else", async () => {
    const hub = hubHarness();
    await hub.connect();
    const fired = { ...reminder(), level: "critical" };
    hub.push("reminder.fired", { reminder: fired, actions: ["on_my_way", "cancel"] });
    const sent = hub.server.requests.length;
    await expect(hub.store.ack(fired.id, "done")).rejects.toThrow(TypeError);
    expect(hub.server.requests).toHaveLength(sent);
    await hub.store.ack(fired.id, "on_my_way");
    expect(hub.server.requests.at(-1)).toMatchObject({ body: { action: "on_my_way" } });
  });

  it("endFocus that the server refuses still clears the question, then reports the failure", async () => {
    const hub = hubHarness();
    await hub.connect();
    hub.push("focus.ended", { sessionId: ulid(3), taskId: null, title: "Write" });
    hub.route((r) => (r.path.startsWith("/focus/") ? errorBody(409) : undefined));
    const err = await hub.store.endFocus(ulid(3), "done").catch((e: unknown) => e);
    expect(errorCode(err)).toBe("conflict");
    expect(hub.store.snapshot().live.focusQuestion).toBeNull();
    expect(hub.server.paths()).not.toContain("GET /now");
  });

  it("endFocus that succeeds reloads the summary", async () => {
    const hub = hubHarness();
    await hub.connect();
    await hub.store.endFocus(ulid(3), "done");
    expect(hub.server.paths().slice(-2)).toEqual([`POST /focus/${ulid(3)}/end`, "GET /now"]);
    expect(hub.store.snapshot().live.nowNext?.mode).toBe("normal");
  });

  it.each<[string, () => Promise<unknown>]>([
    ["nowAction", () => hubHarness().store.nowAction({ action: "done" })],
    ["ack", () => hubHarness().store.ack(ulid(2), "done")],
    ["endFocus", () => hubHarness().store.endFocus(ulid(3), "done")],
    ["quiet", () => hubHarness().store.quiet(60)],
  ])("%s while signed out fails with not paired", async (_, call) => {
    const err = await call().catch((e: unknown) => e);
    expect(err).toEqual(new Error("not paired"));
    expect(errorCode(err)).toBe("error");
  });

  it("setWidgets merges, stores, publishes, then syncs the windows", async () => {
    const hub = hubHarness();
    hub.store.subscribe((s) => hub.log.push(`state today ${s.widgets.today.enabled}`));
    await hub.store.setWidgets({ today: { enabled: true }, weather: { enabled: true } });
    expect(hub.store.snapshot().widgets.today).toEqual({ enabled: true, size: "medium", layer: "desktop" });
    expect(JSON.parse(hub.kv.get("widgets")!)).toEqual(hub.store.snapshot().widgets);
    expect(hub.log).toEqual(["state today true", "syncWidgets"]);
    expect(hub.ports.syncWidgets).toHaveBeenCalledWith(hub.store.snapshot().widgets);
  });

  it.each<[string, () => Promise<unknown>]>([
    ["setWidgets with text", () => hubHarness().store.setWidgets("all")],
    ["setOpacity with text", () => hubHarness().store.setOpacity("0.5")],
    ["setOpacity with NaN", () => hubHarness().store.setOpacity(Number.NaN)],
    ["setLocale with fr", () => hubHarness().store.setLocale("fr")],
    ["setAppearance with a list", () => hubHarness().store.setAppearance([])],
    [
      "setBreakdownRequest without a title",
      () => hubHarness().store.setBreakdownRequest({ taskId: ulid(1) }),
    ],
    ["openMain with a numeric view", () => hubHarness().store.openMain({ view: 3 } as never)],
    ["openMain with an unknown view", () => hubHarness().store.openMain({ view: "reminders" } as never)],
    ["nowAction without a request", () => hubHarness().store.nowAction(null as never)],
    ["nowAction with a numeric action", () => hubHarness().store.nowAction({ action: 1 } as never)],
    [
      "nowAction with text minutes",
      () => hubHarness().store.nowAction({ action: "snooze", minutes: "5" } as never),
    ],
    ["endFocus with a numeric session id", () => hubHarness().store.endFocus(3 as never, "done")],
    ["endFocus with an unknown outcome", () => hubHarness().store.endFocus(ulid(3), "later" as never)],
    ["ack with an unknown action", () => hubHarness().store.ack(ulid(2), "later" as never)],
    // Neither announced: a reminder without announced answers offers done and snooze.
    ["ack with on_my_way", () => hubHarness().store.ack(ulid(2), "on_my_way")],
  ])("%s is refused", async (_, call) => {
    await expect(call()).rejects.toThrow(TypeError);
  });

  it.each([
    [1.5, 1, "1"],
    [0.1, 0.4, "0.4"],
    [0.55, 0.55, "0.55"],
  ])("setOpacity %d keeps %d and stores %s", async (given, kept, text) => {
    const hub = hubHarness();
    await hub.store.setOpacity(given);
    expect(hub.store.snapshot().opacity).toBe(kept);
    expect(hub.kv.get("opacity")).toBe(text);
  });

  it("setAppearance merges and normalises", async () => {
    const hub = hubHarness({ kv: { appearance: '{"theme":"dark","motion":"reduce"}' } });
    await hub.store.setAppearance({ motion: "full", mascot: "no" });
    expect(hub.store.snapshot().appearance).toEqual({ theme: "dark", motion: "full", mascot: true });
    expect(hub.kv.get("appearance")).toBe('{"theme":"dark","motion":"full","mascot":true}');
  });

  it.each<[string, boolean, ServerReply | undefined, "he" | "en"]>([
    ["signed in: the server first", true, undefined, "en"],
    ["signed in, refused by the server: nothing changes", true, errorBody(500), "he"],
    ["signed out: only here", false, undefined, "en"],
  ])("setLocale %s", async (_, signedIn, reply, locale) => {
    const hub = hubHarness({ kv: { serverUrl, locale: "he" }, token: signedIn ? token : null });
    await hub.store.init();
    hub.route((r) => (r.method === "PATCH" && r.path === "/me" ? reply : undefined));
    await hub.store.setLocale("en").catch(() => undefined);
    expect(hub.store.snapshot().locale).toBe(locale);
    expect(hub.kv.get("locale")).toBe(locale);
    expect(hub.server.requests.filter((r) => r.method === "PATCH").map((r) => r.body)).toEqual(
      signedIn ? [{ locale: "en" }] : [],
    );
    // A new locale makes a widget pass: the stack goes to the other edge.
    expect(hub.ports.syncWidgets).toHaveBeenCalledTimes(locale === "he" ? 0 : 1);
  });

  it.each([
    ["succeeds", true, true],
    ["fails", false, false],
  ])("setClickThrough: the port %s", async (_, works, flag) => {
    const hub = hubHarness();
    if (!works)
      vi.mocked(hub.ports.setClickThrough).mockRejectedValueOnce(new Error("window not found: widget"));
    await hub.store.setClickThrough(true).catch(() => undefined);
    expect(hub.store.snapshot().clickThrough).toBe(flag);
  });

  it("quiet asks the server for the minutes and keeps its end", async () => {
    const hub = hubHarness();
    await hub.connect();
    await hub.store.quiet(60);
    expect(hub.server.requests.at(-1)).toMatchObject({ path: "/quiet", body: { minutes: 60 } });
    expect(hub.store.snapshot().quietUntil).toBe("2024-05-01T11:00:00Z");
  });

  it("every set reaches every listener in order, changed or not", async () => {
    const hub = hubHarness();
    const order: string[] = [];
    hub.store.subscribe(() => order.push("second"));
    const stop = hub.store.subscribe(() => order.push("third"));
    await hub.store.setBreakdownRequest(null);
    stop();
    await hub.store.setBreakdownRequest(null);
    expect(order).toEqual(["second", "third", "second"]);
    expect(hub.states).toHaveLength(2);
  });
});
