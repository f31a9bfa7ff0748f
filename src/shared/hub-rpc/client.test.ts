// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ChannelMessage } from "../../shell/core";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { type HubClient, hubClient } from "./client";
import { RpcError, errorCode } from "./errors";
import type { RpcCall } from "./protocol";
import { serveHub } from "./serve";
import { callFromAnotherWindow, deferred, emitted, fakeHub, replyTo } from "../../testing/hub-rpc";

let shell: FakeShell;
let before: ((message: ChannelMessage) => void) | null = null;
let client: HubClient;

beforeAll(() => {
  shell = installFakeShell({ label: "widget-capture", before: (m) => before?.(m) });
  client = hubClient();
});
afterAll(() => shell.uninstall());
afterEach(() => {
  before = null;
  vi.useRealTimers();
});

const calls = () => emitted(shell, "hub:call") as RpcCall[];

/** Starts a call and gives its promise with the id it went out under. */
async function started<T>(promise: Promise<T>) {
  const count = calls().length;
  const outcome = promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  await vi.waitFor(() => expect(calls().length).toBe(count + 1));
  return { id: calls()[count]!.id, outcome };
}

const reply = (payload: unknown) =>
  shell.deliver({ kind: "event", event: "hub:reply", payload, target: null });

describe("reply matching", () => {
  it.each<[string, (own: string) => unknown[], object]>([
    [
      "its own reply gives the result",
      (own) => [{ id: own, ok: true, result: { n: 1 } }],
      { value: { n: 1 } },
    ],
    [
      "another window's reply is not taken",
      (own) => [
        { id: "someone-else", ok: true, result: "theirs" },
        { id: own, ok: true, result: "mine" },
      ],
      { value: "mine" },
    ],
    ["a reply without result gives nothing", (own) => [{ id: own, ok: true }], { value: undefined }],
    [
      "a failure gives its code",
      (own) => [{ id: own, ok: false, error: "conflict" }],
      { error: new RpcError("conflict") },
    ],
    [
      "a code the protocol lacks gives error",
      (own) => [{ id: own, ok: false, error: "teapot" }],
      { error: new RpcError("error") },
    ],
    [
      "only the first reply to an id counts",
      (own) => [
        { id: own, ok: false, error: "not_found" },
        { id: own, ok: true, result: "second" },
      ],
      { error: new RpcError("not_found") },
    ],
    [
      "malformed replies are skipped",
      (own) => [null, "x", { ok: true }, { id: own, ok: true, result: 3 }],
      { value: 3 },
    ],
  ])("%s", async (_, replies, expected) => {
    const { id, outcome } = await started(client.call("getState", []));
    for (const r of replies(id)) reply(r);
    await expect(outcome).resolves.toEqual(expected);
  });

  it("two windows call capture at the same moment: each gets only its own reply", async () => {
    const hub = fakeHub();
    const texts = new Map<string, (value: unknown) => void>();
    hub.capture.mockImplementation((text: string) => {
      const d = deferred<unknown>();
      texts.set(text, d.resolve);
      return d.promise;
    });
    const stop = await serveHub(hub);
    // This window's call goes round through the shell; the other window's arrives beside it.
    const mine = client.capture("from this window");
    callFromAnotherWindow(shell, {
      id: "other-window-call",
      method: "capture",
      args: ["from the other window"],
    });
    await vi.waitFor(() => expect(texts.size).toBe(2));
    texts.get("from the other window")!({ status: "sent", reply: "theirs" });
    await replyTo(shell, "other-window-call");
    texts.get("from this window")!({ status: "queued" });
    await expect(mine).resolves.toEqual({ status: "queued" });
    expect(await replyTo(shell, "other-window-call")).toEqual({
      id: "other-window-call",
      ok: true,
      result: { status: "sent", reply: "theirs" },
    });
    stop();
  });

  it("a reply after 30 s is ignored once the call failed with network", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { id, outcome } = await started(client.call("ack", ["r", "done"]));
    await vi.advanceTimersByTimeAsync(29_999);
    reply({ id: "someone-else", ok: true });
    await vi.advanceTimersByTimeAsync(1);
    const result = await outcome;
    expect(result).toEqual({ error: new RpcError("network") });
    expect(errorCode((result as { error: unknown }).error)).toBe("network");
    reply({ id, ok: true, result: "late" });
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a call answered in time leaves no timer behind", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { id, outcome } = await started(client.call("paired", []));
    expect(vi.getTimerCount()).toBe(1);
    reply({ id, ok: true });
    await expect(outcome).resolves.toEqual({ value: undefined });
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("sending", () => {
  it("sends the operation's name, its arguments as a list, and a fresh UUID", async () => {
    const first = await started(client.endFocus("01HZX3K9Q80000000000000003", "done"));
    const second = await started(client.setBreakdownRequest(null));
    expect(calls().slice(-2)).toEqual([
      { id: first.id, method: "endFocus", args: ["01HZX3K9Q80000000000000003", "done"] },
      { id: second.id, method: "setBreakdownRequest", args: [null] },
    ]);
    for (const id of [first.id, second.id])
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(first.id).not.toBe(second.id);
    reply({ id: first.id, ok: true });
    reply({ id: second.id, ok: true });
    await Promise.all([first.outcome, second.outcome]);
  });

  it("fails with the bus's failure when the call cannot be sent, and forgets the call", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    before = (m) => {
      if (m.cmd === "event.emit" && m.args.event === "hub:call") throw new Error("event.emit not allowed");
    };
    const count = shell.calls.length;
    const err = await client.unpair().catch((e: unknown) => e);
    expect(err).toEqual(new Error("event.emit not allowed"));
    expect(errorCode(err)).toBe("error");
    expect(vi.getTimerCount()).toBe(0);
    // A reply to the id that never went out finds nothing.
    const sent = shell.calls.slice(count).find((c) => c.args.event === "hub:call")!;
    reply({ id: (sent.args.payload as RpcCall).id, ok: true });
  });

  it("clients of one page share one reply listener", async () => {
    const other = hubClient();
    const { id, outcome } = await started(other.getState());
    reply({ id, ok: true, result: "shared" });
    await expect(outcome).resolves.toEqual({ value: "shared" });
    expect(shell.calls.filter((c) => c.cmd === "event.listen" && c.args.event === "hub:reply")).toHaveLength(
      1,
    );
  });
});
