// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { ApiError, NetworkError } from "../api/errors";
import { serveHub } from "./serve";
import { callFromAnotherWindow, deferred, emitted, fakeHub, replyTo } from "../../testing/hub-rpc";

let shell: FakeShell;
let stop: (() => void) | null = null;
let hub: ReturnType<typeof fakeHub>;
let seq = 0;
const newId = () => `call-${++seq}`;

beforeAll(() => {
  shell = installFakeShell({ label: "hub" });
});
afterAll(() => shell.uninstall());
afterEach(() => {
  stop?.();
  stop = null;
});

async function serve() {
  hub = fakeHub();
  stop = await serveHub(hub);
}

async function ask(method: unknown, args: unknown = []) {
  const id = newId();
  callFromAnotherWindow(shell, { id, method, args });
  return { id, reply: await replyTo(shell, id) };
}

describe("served operations", () => {
  it("runs the operation on the hub with the call's arguments", async () => {
    await serve();
    const { id, reply } = await ask("ack", ["01HZX3K9Q80000000000000002", "done"]);
    expect(hub.ack).toHaveBeenCalledWith("01HZX3K9Q80000000000000002", "done");
    expect(hub.ack.mock.contexts[0]).toBe(hub);
    // An operation that gives nothing replies without `result`.
    expect(reply).toStrictEqual({ id, ok: true });
  });

  it("replies with the result, the whole state for getState", async () => {
    await serve();
    hub.set({ n: 7 });
    expect((await ask("getState")).reply).toMatchObject({ ok: true, result: { n: 7 } });
    hub.capture.mockResolvedValueOnce({ status: "queued" });
    expect((await ask("capture", ["milk"])).reply).toMatchObject({ ok: true, result: { status: "queued" } });
  });

  it.each<[string, unknown, string]>([
    ["the server's 409", new ApiError(409, "CONFLICT", "focus running"), "conflict"],
    ["no answer from the server", new NetworkError(new Error("refused")), "network"],
    ["not paired", new Error("not paired"), "error"],
  ])("a failure (%s) becomes its code, never the message, and the hub goes on", async (_, failure, code) => {
    await serve();
    hub.nowAction.mockRejectedValueOnce(failure);
    const { id, reply } = await ask("nowAction", [{ action: "start_focus" }]);
    expect(reply).toStrictEqual({ id, ok: false, error: code });
    expect((await ask("paired")).reply).toMatchObject({ ok: true });
  });

  it("answers an operation that throws before it returns a promise", async () => {
    await serve();
    hub.setOpacity.mockImplementationOnce(() => {
      throw new Error("sync");
    });
    expect((await ask("setOpacity", [0.5])).reply).toMatchObject({ ok: false, error: "error" });
  });
});

describe("refused calls", () => {
  it.each<[string, unknown, unknown]>([
    ["an internal member", "set", [{ n: 99 }]],
    ["stop", "stop", []],
    ["requireApi", "requireApi", []],
    ["the menu's quiet", "quiet", [60]],
    ["the menu's setClickThrough", "setClickThrough", [true]],
    ["the change feed", "subscribe", []],
    ["an inherited constructor", "constructor", []],
    ["__proto__", "__proto__", []],
    ["toString", "toString", []],
    ["hasOwnProperty", "hasOwnProperty", ["getState"]],
    ["an unknown name", "launchRockets", []],
    ["another case", "GetState", []],
    ["a name that is not text", 42, []],
    ["arguments that are not a list", "setOpacity", { 0: 0.5 }],
    ["null for the arguments", "setOpacity", null],
  ])("%s is answered with error and changes nothing", async (_, method, args) => {
    await serve();
    const broadcasts = emitted(shell, "hub:state").length;
    const { id, reply } = await ask(method, args);
    expect(reply).toStrictEqual({ id, ok: false, error: "error" });
    expect(hub.state).toEqual({ n: 0 });
    expect(emitted(shell, "hub:state")).toHaveLength(broadcasts);
    for (const spy of [
      hub.set,
      hub.stop,
      hub.requireApi,
      hub.quiet,
      hub.setClickThrough,
      hub.setOpacity,
      hub.getState,
    ]) {
      expect(spy).not.toHaveBeenCalled();
    }
  });

  it.each<[string, unknown, unknown]>([
    ["no id", { method: "unpair", args: [] }, null],
    ["a number for the id", { id: 7, method: "unpair", args: [] }, 7],
    ["null for the id", { id: null, method: "unpair", args: [] }, null],
    ["a payload that is no record", "unpair", null],
  ])("a call with %s runs nothing and is answered with error at once", async (_, payload, id) => {
    await serve();
    const before = emitted(shell, "hub:reply").length;
    callFromAnotherWindow(shell, payload);
    await vi.waitFor(() => expect(emitted(shell, "hub:reply")).toHaveLength(before + 1));
    expect(emitted(shell, "hub:reply").at(-1)).toStrictEqual({ id, ok: false, error: "error" });
    expect(hub.unpair).not.toHaveBeenCalled();
  });
});

describe("broadcasts and ordering", () => {
  it("broadcasts the whole state after every change, in order, even when nothing differs", async () => {
    await serve();
    const before = emitted(shell, "hub:state").length;
    hub.set({ n: 1 });
    hub.set({ n: 2 });
    hub.set({ n: 2 });
    expect(emitted(shell, "hub:state").slice(before)).toEqual([{ n: 1 }, { n: 2 }, { n: 2 }]);
  });

  it("runs calls at once and replies in the order they finish", async () => {
    await serve();
    const first = deferred<unknown>();
    const second = deferred<unknown>();
    hub.capture.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const [a, b] = [newId(), newId()];
    callFromAnotherWindow(shell, { id: a, method: "capture", args: ["first"] });
    callFromAnotherWindow(shell, { id: b, method: "capture", args: ["second"] });
    await vi.waitFor(() => expect(hub.capture).toHaveBeenCalledTimes(2));
    second.resolve({ status: "sent", reply: "two" });
    await replyTo(shell, b);
    first.resolve({ status: "queued" });
    await replyTo(shell, a);
    const replies = emitted(shell, "hub:reply").filter((r) => [a, b].includes((r as { id: string }).id));
    expect(replies).toEqual([
      { id: b, ok: true, result: { status: "sent", reply: "two" } },
      { id: a, ok: true, result: { status: "queued" } },
    ]);
  });

  it("stops answering and broadcasting when stopped", async () => {
    await serve();
    stop!();
    stop = null;
    const replies = emitted(shell, "hub:reply").length;
    const states = emitted(shell, "hub:state").length;
    hub.set({ n: 5 });
    callFromAnotherWindow(shell, { id: newId(), method: "getState", args: [] });
    await new Promise((r) => setTimeout(r, 0));
    expect([emitted(shell, "hub:reply").length, emitted(shell, "hub:state").length]).toEqual([
      replies,
      states,
    ]);
    expect(shell.subscribed.has("hub:call")).toBe(false);
  });
});
