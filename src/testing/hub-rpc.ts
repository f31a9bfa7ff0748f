// Shared by the protocol's tests: a hub store stand-in and readers of what a
// page sent through the fake shell.
import { type Mock, vi } from "vitest";
import type { FakeShell } from "./fake-shell";
import { type HubOperationName, hubOperations } from "../shared/hub-rpc/protocol";
import type { ServedHub } from "../shared/hub-rpc/serve";

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(err: unknown): void;
}

export function deferred<T = void>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (err: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Payloads this page broadcast as `event`, in order. */
export function emitted(shell: FakeShell, event: string): unknown[] {
  return shell.calls
    .filter((c) => c.cmd === "event.emit" && c.args.event === event)
    .map((c) => c.args.payload);
}

/** The hub's reply to the call with this id, once it went out. */
export async function replyTo(shell: FakeShell, id: string): Promise<unknown> {
  return vi.waitFor(() => {
    const reply = emitted(shell, "hub:reply").find((r) => (r as { id?: unknown }).id === id);
    if (!reply) throw new Error(`no reply to ${id} yet`);
    return reply;
  });
}

/** A call from another window, as the shell hands it to this page. */
export function callFromAnotherWindow(shell: FakeShell, payload: unknown): void {
  shell.deliver({ kind: "event", event: "hub:call", payload, target: null });
}

export interface TestState {
  n: number;
}

/**
 * A hub store with the served operations as spies, plus the internals a real
 * store has beside them (`set`, `stop`, the menu's `quiet` and `setClickThrough`).
 */
export function fakeHub(initial: TestState = { n: 0 }) {
  let state = initial;
  const listeners = new Set<(s: TestState) => void>();
  // A spy takes whatever arguments the test hands it.
  // biome-ignore lint/suspicious/noExplicitAny: a spy takes any arguments
  type Spy = Mock<(...args: any[]) => unknown>;
  const operations = Object.fromEntries(
    hubOperations.map((name) => [name, vi.fn(async () => undefined)]),
  ) as Record<HubOperationName, Spy>;
  const internals = {
    set: vi.fn((patch: Partial<TestState>) => {
      state = { ...state, ...patch };
      for (const listener of listeners) listener(state);
    }),
    stop: vi.fn(),
    requireApi: vi.fn(),
    quiet: vi.fn(async () => internals.set({ n: -1 })),
    setClickThrough: vi.fn(async () => internals.set({ n: -2 })),
  };
  operations.getState.mockImplementation(async () => state);
  const hub = {
    ...operations,
    ...internals,
    subscribe(listener: (s: TestState) => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    get state() {
      return state;
    },
  };
  return hub satisfies ServedHub<TestState>;
}
