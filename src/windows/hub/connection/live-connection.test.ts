import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { at, nowNext } from "../../../testing/model-fixtures";
import { fakeSockets } from "../../../testing/hub/fakes";
import { LiveConnection, pingFrame, retryDelay } from "./live-connection";

const clock = { now: () => new Date() };
let sockets: ReturnType<typeof fakeSockets>;
let statuses: boolean[];
let events: unknown[];
let conn: LiveConnection;

beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse("2024-05-01T10:00:00Z") });
  sockets = fakeSockets();
  statuses = [];
  events = [];
  conn = new LiveConnection({
    url: "ws://127.0.0.1:8787/api/v1/ws",
    token: "t".repeat(40),
    connect: sockets.connect,
    clock,
    onEvent: (e) => events.push(e),
    onStatus: (up) => statuses.push(up),
  });
});

afterEach(() => {
  conn.stop();
  vi.useRealTimers();
});

const start = Date.parse("2024-05-01T10:00:00Z");
const elapsed = () => Date.now() - start;
const settle = () => vi.advanceTimersByTimeAsync(0);
const nowNextFrame = JSON.stringify({ type: "now_next.updated", payload: nowNext(), at });

async function openFirst() {
  conn.start();
  sockets.last().open();
  await settle();
}

describe("connect", () => {
  it("opens with the bearer token and reports the open socket", async () => {
    await openFirst();
    expect(sockets.attempts.map((a) => [a.url, a.headers])).toEqual([
      ["ws://127.0.0.1:8787/api/v1/ws", { Authorization: `Bearer ${"t".repeat(40)}` }],
    ]);
    expect(statuses).toEqual([true]);
    sockets.last().handlers.onText(nowNextFrame);
    expect(events).toEqual([{ type: "now_next.updated", payload: nowNext(), at }]);
  });

  it("start twice opens once", async () => {
    conn.start();
    conn.start();
    expect(sockets.attempts).toHaveLength(1);
  });
});

describe("backoff", () => {
  it.each([
    [0, 1000],
    [1, 2000],
    [4, 16000],
    [5, 30000],
    [12, 30000],
  ])("retry %i waits %i ms", (attempt, delay) => {
    expect(retryDelay(attempt)).toBe(delay);
  });

  it("connects that keep failing are tried after 1000, 2000, 4000, 8000, 16000, 30000, 30000 ms", async () => {
    conn.start();
    const times: number[] = [];
    for (let i = 0; i < 8; i++) {
      times.push(elapsed());
      const before = sockets.attempts.length;
      sockets.last().refuse();
      await settle();
      await vi.advanceTimersToNextTimerAsync();
      expect(sockets.attempts.length).toBe(before + 1);
    }
    expect(times.slice(1).map((t, i) => t - times[i]!)).toEqual([
      1000, 2000, 4000, 8000, 16000, 30000, 30000,
    ]);
    expect(statuses).toEqual([]);
  });

  it("after one successful open, the first retry after a later loss waits 1000 ms again", async () => {
    conn.start();
    for (let i = 0; i < 3; i++) {
      sockets.last().refuse();
      await vi.advanceTimersToNextTimerAsync();
    }
    sockets.last().open();
    await settle();
    sockets.last().handlers.onClose();
    expect(statuses).toEqual([true, false]);
    const attempts = sockets.attempts.length;
    await vi.advanceTimersByTimeAsync(999);
    expect(sockets.attempts).toHaveLength(attempts);
    await vi.advanceTimersByTimeAsync(1);
    expect(sockets.attempts).toHaveLength(attempts + 1);
  });

  it.each<[string, () => Promise<void>, boolean[], number]>([
    [
      "a retry is pending",
      async () => {
        sockets.last().refuse();
        await settle();
      },
      [],
      0,
    ],
    [
      "the socket is open",
      async () => {
        sockets.last().open();
        await settle();
      },
      [true, false],
      1,
    ],
    ["a connect is under way", async () => undefined, [], 1],
  ])(
    "reconnectNow while %s connects at once with the back-off reset",
    async (_, before, reported, closed) => {
      conn.start();
      await before();
      const first = sockets.last();
      conn.reconnectNow();
      expect(sockets.attempts).toHaveLength(2);
      expect(statuses).toEqual(reported);
      // The superseded socket or connect is closed, and no retry is left behind.
      first.open();
      await settle();
      expect(first.closed).toBe(closed);
      sockets.last().refuse();
      await settle();
      await vi.advanceTimersByTimeAsync(999);
      expect(sockets.attempts).toHaveLength(2);
      await vi.advanceTimersByTimeAsync(1);
      expect(sockets.attempts).toHaveLength(3);
    },
  );

  it("reconnectNow while stopped does nothing", () => {
    conn.reconnectNow();
    conn.start();
    conn.stop();
    conn.reconnectNow();
    expect(sockets.attempts).toHaveLength(1);
  });
});

describe("generations", () => {
  it.each([
    ["stop()", () => conn.stop(), 1],
    ["reconnectNow()", () => conn.reconnectNow(), 2],
  ])(
    "a connect that completes after %s is closed at once, with no status and no event",
    async (_, supersede, attempts) => {
      conn.start();
      const late = sockets.attempts[0]!;
      supersede();
      late.open();
      await settle();
      late.handlers.onText(nowNextFrame);
      late.handlers.onClose();
      expect(late.closed).toBe(1);
      expect(statuses).toEqual([]);
      expect(events).toEqual([]);
      expect(sockets.attempts).toHaveLength(attempts);
    },
  );

  it("a close reported twice counts as one loss with one retry", async () => {
    await openFirst();
    const socket = sockets.last();
    socket.handlers.onClose();
    socket.handlers.onClose();
    expect(statuses).toEqual([true, false]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(sockets.attempts).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sockets.attempts).toHaveLength(2);
  });

  it("a ping that fails on the old socket after a reconnect leaves the new connection alone", async () => {
    await openFirst();
    const old = sockets.last();
    let failPing!: (err: unknown) => void;
    old.handle.send = () => new Promise((_, reject) => (failPing = reject));
    await vi.advanceTimersByTimeAsync(25_000);
    conn.reconnectNow();
    sockets.last().open();
    await settle();
    failPing(new Error("socket closed"));
    await settle();
    expect(statuses).toEqual([true, false, true]);
    expect(conn.socket).toBe(sockets.last().handle);
    expect(sockets.last().closed).toBe(0);
  });

  it("a ping that fails on the current socket is a loss", async () => {
    await openFirst();
    sockets.last().failSends = true;
    await vi.advanceTimersByTimeAsync(25_000);
    expect(statuses).toEqual([true, false]);
  });

  it("the old socket's frames and close do nothing once a new one is open", async () => {
    await openFirst();
    const old = sockets.last();
    conn.reconnectNow();
    sockets.last().open();
    await settle();
    old.handlers.onText(nowNextFrame);
    old.handlers.onClose();
    expect(events).toEqual([]);
    expect(statuses).toEqual([true, false, true]);
    expect(conn.socket).toBe(sockets.last().handle);
  });

  it("stop reports nothing and leaves no timer", async () => {
    await openFirst();
    conn.stop();
    expect(statuses).toEqual([true]);
    expect(sockets.last().closed).toBe(1);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("the silence rule", () => {
  // Ticks come 25000, 50000 and 75000 ms after the open.
  it.each<[string, number | null, string, boolean]>([
    ["no text frame at all", null, "", true],
    ["the last frame 60000 ms before the tick", 15_000, nowNextFrame, false],
    ["the last frame 60001 ms before the tick", 14_999, nowNextFrame, true],
    ["an invalid text frame 60000 ms before the tick", 15_000, "not json", false],
    ["a frame of an unknown type 60000 ms before the tick", 15_000, '{"type":"pong","at":"x"}', false],
  ])("%s: lost at the tick 75000 ms after the open: %s", async (_, frameAt, frame, lost) => {
    await openFirst();
    const socket = sockets.last();
    if (frameAt !== null) {
      await vi.advanceTimersByTimeAsync(frameAt);
      socket.handlers.onText(frame);
    }
    await vi.advanceTimersByTimeAsync(75_000 - (frameAt ?? 0) - 1);
    expect(statuses).toEqual([true]);
    await vi.advanceTimersByTimeAsync(1);
    expect(statuses).toEqual(lost ? [true, false] : [true]);
    expect(socket.sent).toEqual(lost ? [pingFrame, pingFrame] : [pingFrame, pingFrame, pingFrame]);
    expect(socket.closed).toBe(lost ? 1 : 0);
  });

  it("a server that answers each ping keeps the connection open", async () => {
    await openFirst();
    const socket = sockets.last();
    const send = socket.handle.send;
    socket.handle.send = async (text) => {
      await send(text);
      socket.handlers.onText('{"type":"pong"}');
    };
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    expect(statuses).toEqual([true]);
    expect(socket.sent).toHaveLength(24);
  });
});
