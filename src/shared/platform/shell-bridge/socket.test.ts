// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../../testing/fake-shell";
import type { SocketMessage } from "../../../shell/websocket";
import { connectSocket } from "./socket";

let shell: FakeShell;
let opened: { resolve(id: number): void; reject(err: Error): void }[];

beforeEach(() => {
  vi.useFakeTimers();
  opened = [];
  shell = installFakeShell({
    answer: (cmd) =>
      cmd === "websocket.connect"
        ? new Promise<number>((resolve, reject) => opened.push({ resolve, reject }))
        : null,
  });
});

afterEach(() => {
  shell.uninstall();
  vi.useRealTimers();
});

function handlers() {
  const seen: string[] = [];
  return { seen, onText: (text: string) => seen.push(`text ${text}`), onClose: () => seen.push("close") };
}

const connectCall = (n = 0) => shell.calls.filter((c) => c.cmd === "websocket.connect")[n]!;
const deliver = (payload: SocketMessage, n = 0) =>
  shell.deliver({ kind: "callback", id: connectCall(n).args.callback_id as number, payload });
const operations = () =>
  shell.calls.filter((c) => c.cmd !== "websocket.connect").map(({ cmd, args }) => ({ cmd, args }));

describe("connectSocket", () => {
  it("opens with the handshake headers and sorts what the socket delivers", async () => {
    const h = handlers();
    const connecting = connectSocket("wss://h/api/v1/ws", { Authorization: "Bearer t" }, h);
    await vi.advanceTimersByTimeAsync(3000);
    expect(connectCall().args).toMatchObject({
      url: "wss://h/api/v1/ws",
      headers: [["Authorization", "Bearer t"]],
    });
    opened[0]!.resolve(5);
    const socket = await connecting;
    expect(vi.getTimerCount()).toBe(0);

    deliver({ type: "Text", data: '{"type":"ping"}' });
    deliver({ type: "Ping", data: "" });
    deliver({ type: "Pong", data: "" });
    deliver({ type: "Binary", data: "AAE=" });
    deliver({ type: "Close", data: { code: 1001, reason: "going away" } });
    deliver({ type: "Error", data: "connection reset" });
    expect(h.seen).toEqual(['text {"type":"ping"}', "close", "close"]);

    await socket.send('{"type":"ping"}');
    await socket.close();
    expect(operations()).toEqual([
      { cmd: "websocket.send", args: { id: 5, text: '{"type":"ping"}' } },
      { cmd: "websocket.close", args: { id: 5, code: 1000 } },
    ]);
  });

  it("gives up after 10000 ms and closes a socket that opens later", async () => {
    const h = handlers();
    const connecting = connectSocket("ws://h/api/v1/ws", {}, h).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(9_999);
    expect(opened).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(await connecting).toEqual(new Error("WS connect timeout"));

    await vi.advanceTimersByTimeAsync(2_000);
    opened[0]!.resolve(9);
    deliver({ type: "Text", data: "too late" });
    await vi.advanceTimersByTimeAsync(0);
    expect(operations()).toEqual([{ cmd: "websocket.close", args: { id: 9, code: 1000 } }]);
    expect(h.seen).toEqual([]);
  });

  it("fails with the shell's error, and clears its timer", async () => {
    const connecting = connectSocket("ws://h/api/v1/ws", {}, handlers()).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(0);
    opened[0]!.reject(new Error("handshake refused: 401"));
    expect(await connecting).toEqual(new Error("handshake refused: 401"));
    expect(vi.getTimerCount()).toBe(0);
    expect(operations()).toEqual([]);
  });

  it("a closed socket's late reports reach its handlers until the next socket opens", async () => {
    const first = handlers();
    const one = connectSocket("ws://h/1", {}, first);
    await vi.advanceTimersByTimeAsync(0);
    opened[0]!.resolve(1);
    await (await one).close();
    deliver({ type: "Close", data: { code: 1000, reason: "" } });
    expect(first.seen).toEqual(["close"]);

    const two = connectSocket("ws://h/2", {}, handlers());
    await vi.advanceTimersByTimeAsync(0);
    opened[1]!.resolve(2);
    await two;
    deliver({ type: "Error", data: "late" });
    expect(first.seen).toEqual(["close"]);
  });
});
