// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { hubClient } from "./client";
import { serveHub } from "./serve";
import { subscribeHubState } from "./subscribe";
import { type TestState, deferred, fakeHub } from "../../testing/hub-rpc";

let shell: FakeShell;
beforeAll(() => {
  shell = installFakeShell({ label: "widget-today" });
});
afterAll(() => shell.uninstall());

const broadcast = (state: TestState) =>
  shell.deliver({ kind: "event", event: "hub:state", payload: state, target: null });
const settle = () => new Promise((r) => setTimeout(r, 0));

type Step = "reply" | "fail" | "broadcast" | "stop";

describe("subscribeHubState", () => {
  it.each<[string, Step[], number[], boolean]>([
    ["the reply, then broadcasts", ["reply", "broadcast"], [0, 1], true],
    [
      "a broadcast that came first is not overwritten by the reply",
      ["broadcast", "reply", "broadcast"],
      [1, 2],
      true,
    ],
    ["a failed getState waits for the next broadcast", ["fail", "broadcast"], [1], true],
    [
      "stopped before the reply: nothing arrives and the listener is gone",
      ["stop", "reply", "broadcast"],
      [],
      false,
    ],
    ["stopped between broadcasts", ["broadcast", "stop", "broadcast", "reply"], [1], false],
  ])("%s", async (_, steps, expected, listening) => {
    const getState = deferred<TestState>();
    const seen: number[] = [];
    let sent = 0;
    const stop = await subscribeHubState({ getState: () => getState.promise }, (s: TestState) =>
      seen.push(s.n),
    );
    for (const step of steps) {
      if (step === "reply") getState.resolve({ n: 0 });
      if (step === "fail") getState.reject(new Error("network"));
      if (step === "broadcast") broadcast({ n: ++sent });
      if (step === "stop") stop();
      await settle();
    }
    expect(seen).toEqual(expected);
    expect(shell.subscribed.has("hub:state")).toBe(listening);
    stop();
  });

  it("asks for the state only once the listener is registered", async () => {
    const getState = vi.fn(async () => {
      expect(shell.subscribed.has("hub:state")).toBe(true);
      return { n: 0 };
    });
    const stop = await subscribeHubState({ getState }, () => undefined);
    expect(getState).toHaveBeenCalledOnce();
    await settle();
    stop();
  });

  it("keeps the newest state when the hub changes while it answers getState", async () => {
    const hub = fakeHub({ n: 1 });
    const gate = deferred();
    hub.getState.mockImplementation(async () => {
      const snapshot = hub.state;
      await gate.promise;
      return snapshot;
    });
    const stopServing = await serveHub(hub);
    const seen: number[] = [];
    const stop = await subscribeHubState(hubClient<TestState>(), (s) => seen.push(s.n));
    await vi.waitFor(() => expect(hub.getState).toHaveBeenCalled());
    hub.set({ n: 2 });
    gate.resolve();
    await vi.waitFor(() => expect(shell.calls.some((c) => c.args.event === "hub:reply")).toBe(true));
    await settle();
    expect(seen).toEqual([2]);
    stop();
    stopServing();
  });
});
