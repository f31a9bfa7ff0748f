// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { type ShellEvent, emit, emitTo, listen, unlisten } from "./event";
import { type FakeShell, installFakeShell } from "../testing/fake-shell";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.unstubAllGlobals();
});

// Each test uses its own event names: subscriptions are per page, like the module's state.
const names = (prefix: string) => (cmd: string) =>
  shell!.calls.filter((c) => c.cmd === cmd && String(c.args.event).startsWith(prefix)).length;

describe("the delivery rule", () => {
  it.each([
    // event target, listener bound to no target, bound to "capture", bound to "alert"
    [null, true, true, true],
    ["capture", true, true, false],
    ["alert", true, false, true],
    ["main", true, false, false],
  ] as const)(
    "an event to %s reaches: unbound %s, capture %s, alert %s",
    async (target, any, capture, alert) => {
      shell = installFakeShell({ label: "capture" });
      const event = `rule:${target}`;
      const heard: string[] = [];
      const stops = await Promise.all([
        listen(event, () => heard.push("any")),
        listen(event, () => heard.push("capture"), { target: "capture" }),
        listen(event, () => heard.push("alert"), { target: "alert" }),
      ]);
      shell.deliver({ kind: "event", event, payload: null, target });
      expect(heard).toEqual([any && "any", capture && "capture", alert && "alert"].filter(Boolean));
      stops.forEach((stop) => stop());
    },
  );

  it("hands the handler the name, the payload and the target, and only for its own name", async () => {
    shell = installFakeShell({ label: "alert" });
    const seen: ShellEvent[] = [];
    const stop = await listen("window:opened", (e) => seen.push(e), { target: "alert" });
    shell.deliver({ kind: "event", event: "window:opened", payload: null, target: "alert" });
    shell.deliver({ kind: "event", event: "hub:state", payload: { live: true }, target: null });
    expect(seen).toEqual([{ event: "window:opened", payload: null, target: "alert" }]);
    stop();
  });
});

describe("subscriptions at the shell", () => {
  it("subscribes a name once for its first listener and unsubscribes after its last", async () => {
    shell = installFakeShell();
    const a = await listen("sub:a", () => {});
    const b = await listen("sub:a", () => {}, { target: "main" });
    expect(names("sub:")("event.listen")).toBe(1);
    a();
    a(); // a second call changes nothing
    expect(names("sub:")("event.unlisten")).toBe(0);
    b();
    expect(names("sub:")("event.unlisten")).toBe(1);
    await vi.waitFor(() => expect(shell!.subscribed.has("sub:a")).toBe(false));
    const c = await listen("sub:a", () => {});
    expect(names("sub:")("event.listen")).toBe(2);
    expect(shell.subscribed.has("sub:a")).toBe(true);
    c();
  });

  it("rejects with the shell's refusal and asks again on the next listen", async () => {
    let refuse = true;
    shell = installFakeShell({
      before: (m) => {
        if (refuse && m.cmd === "event.listen") throw new Error("event.listen not allowed");
      },
    });
    const handler = vi.fn();
    await expect(listen("refused:a", handler)).rejects.toThrow("event.listen not allowed");
    shell.deliver({ kind: "event", event: "refused:a", payload: 1, target: null });
    expect(handler).not.toHaveBeenCalled();
    refuse = false;
    const stop = await listen("refused:a", handler);
    shell.deliver({ kind: "event", event: "refused:a", payload: 2, target: null });
    expect(handler.mock.calls.map(([e]) => e.payload)).toEqual([2]);
    stop();
  });

  it("delivers an event that arrives before the shell has answered the subscription", async () => {
    let release!: () => void;
    shell = installFakeShell({ before: () => new Promise<void>((r) => (release = r)) });
    const handler = vi.fn();
    const pending = listen("early:a", handler);
    shell.deliver({ kind: "event", event: "early:a", payload: "first", target: null });
    release();
    const stop = await pending;
    expect(handler).toHaveBeenCalledOnce();
    stop();
  });

  it("unlisten removes the listener with the same handler and target only", async () => {
    shell = installFakeShell({ label: "capture" });
    const handler = vi.fn();
    await listen("un:a", handler);
    await listen("un:a", handler, { target: "capture" });
    unlisten("un:a", handler, { target: "capture" });
    shell.deliver({ kind: "event", event: "un:a", payload: null, target: "capture" });
    expect(handler).toHaveBeenCalledOnce();
    unlisten("un:a", handler);
    shell.deliver({ kind: "event", event: "un:a", payload: null, target: null });
    expect(handler).toHaveBeenCalledOnce();
    await vi.waitFor(() => expect(shell!.subscribed.has("un:a")).toBe(false));
  });
});

describe("emitting", () => {
  it("sends to all or to one label, with a missing payload as null, and the page hears its own events", async () => {
    shell = installFakeShell({ label: "hub" });
    const heard: ShellEvent[] = [];
    const stop = await listen("emit:a", (e) => heard.push(e));
    await emit("emit:a", { n: 1 });
    await emitTo("main", "emit:a");
    await vi.waitFor(() => expect(heard).toHaveLength(2));
    expect(heard).toEqual([
      { event: "emit:a", payload: { n: 1 }, target: null },
      { event: "emit:a", payload: null, target: "main" },
    ]);
    expect(shell.calls.filter((c) => c.cmd.startsWith("event.emit")).map((c) => [c.cmd, c.args])).toEqual([
      ["event.emit", { event: "emit:a", payload: { n: 1 } }],
      ["event.emit_to", { target: "main", event: "emit:a", payload: null }],
    ]);
    stop();
  });

  it("keeps delivering when a handler fails or removes a later listener", async () => {
    shell = installFakeShell();
    const report = vi.fn();
    vi.stubGlobal("reportError", report);
    const later = vi.fn();
    let stopLater: () => void = () => {};
    const first = await listen("fail:a", () => {
      stopLater();
      throw new Error("handler failed");
    });
    const second = vi.fn();
    const stopSecond = await listen("fail:a", second);
    stopLater = await listen("fail:a", later);
    shell.deliver({ kind: "event", event: "fail:a", payload: null, target: null });
    expect(report).toHaveBeenCalledOnce();
    expect(second).toHaveBeenCalledOnce();
    expect(later).not.toHaveBeenCalled();
    first();
    stopSecond();
  });
});
