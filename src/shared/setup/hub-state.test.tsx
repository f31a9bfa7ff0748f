// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, expect, it, vi } from "vitest";
import type { ChannelMessage } from "../../shell/core";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { deferred } from "../../testing/hub-rpc";
import { useHubState } from "./hub-state";

interface State {
  n: number;
}
type Client = { getState(): Promise<State> };

let shell: FakeShell;
let before: ((message: ChannelMessage) => void | Promise<void>) | null = null;
beforeAll(() => {
  shell = installFakeShell({ label: "widget-focus", before: (m) => before?.(m) });
});
afterAll(() => shell.uninstall());
afterEach(() => {
  cleanup();
  before = null;
});

function Shows({ client }: { client: Client }) {
  const state = useHubState(client);
  return <p>{state === null ? "none" : state.n}</p>;
}

const broadcast = (n: number) =>
  act(() => shell.deliver({ kind: "event", event: "hub:state", payload: { n }, target: null }));

it("holds null, then the hub's state, and every broadcast after it", async () => {
  const reply = deferred<State>();
  const view = render(<Shows client={{ getState: () => reply.promise }} />);
  expect(view.container.textContent).toBe("none");
  await act(async () => reply.resolve({ n: 1 }));
  expect(view.container.textContent).toBe("1");
  broadcast(2);
  expect(view.container.textContent).toBe("2");
  view.unmount();
  await vi.waitFor(() => expect(shell.subscribed.has("hub:state")).toBe(false));
});

it("a view that mounts and unmounts at once leaves no listener behind", async () => {
  const unlistens = () =>
    shell.calls.filter((c) => c.cmd === "event.unlisten" && c.args.event === "hub:state").length;
  const earlier = unlistens();
  const held = deferred();
  before = (m) => (m.cmd === "event.listen" ? held.promise : undefined);
  const view = render(<Shows client={{ getState: async () => ({ n: 1 }) }} />);
  view.unmount();
  await act(async () => held.resolve());
  await vi.waitFor(() => expect(shell.subscribed.has("hub:state")).toBe(false));
  expect(unlistens()).toBe(earlier + 1);
});

it("a different client starts a new subscription", async () => {
  const first = { getState: vi.fn(async () => ({ n: 1 })) };
  const second = { getState: vi.fn(async () => ({ n: 2 })) };
  const view = render(<Shows client={first} />);
  await vi.waitFor(() => expect(view.container.textContent).toBe("1"));
  view.rerender(<Shows client={second} />);
  await vi.waitFor(() => expect(view.container.textContent).toBe("2"));
  expect([first.getState.mock.calls.length, second.getState.mock.calls.length]).toEqual([1, 1]);
  broadcast(3);
  expect(view.container.textContent).toBe("3");
});
