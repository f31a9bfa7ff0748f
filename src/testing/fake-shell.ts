// A stand-in for the native shell in page tests: defines `window.__KORVANE__`
// and the `korvane` message handler the way the shell's start-up script does,
// keeps the event bus for this one page, and hands every other call to
// `answer`.

import type { ChannelMessage, KorvaneInternals, NativeMessage } from "../shell/core";
import { MESSAGE_EVENT } from "../shell/core";

export interface FakeShellOptions {
  label?: string;
  key?: string;
  /** Runs first on every call: throw to refuse it, or wait to hold its answer back. */
  before?: (message: ChannelMessage) => void | Promise<void>;
  /** Answers calls other than the event bus's; a throw or rejection fails the call with its message. */
  answer?: (cmd: string, args: Record<string, unknown>) => unknown;
}

export interface FakeShell {
  /** Every call the page made, in order. */
  readonly calls: ChannelMessage[];
  /** Event names this page is subscribed to at the shell. */
  readonly subscribed: Set<string>;
  /** What the shell does to reach the page. */
  deliver(message: NativeMessage): void;
  uninstall(): void;
}

/** The object the shell's start-up script defines. */
export function korvaneInternals(label: string, key: string): KorvaneInternals {
  return Object.freeze({
    label,
    key,
    deliver(message: NativeMessage) {
      window.dispatchEvent(new CustomEvent(MESSAGE_EVENT, { detail: message }));
    },
  });
}

export function installFakeShell(options: FakeShellOptions = {}): FakeShell {
  const label = options.label ?? "main";
  const key = options.key ?? "fake-launch-key";
  const calls: ChannelMessage[] = [];
  const subscribed = new Set<string>();
  const internals = korvaneInternals(label, key);

  // Like the shell, events reach the page after the call that sent them.
  const send = (event: string, payload: unknown, target: string | null) => {
    if (subscribed.has(event))
      queueMicrotask(() => internals.deliver({ kind: "event", event, payload, target }));
  };

  const bus: Record<string, (args: Record<string, unknown>) => unknown> = {
    "event.listen": (args) => void subscribed.add(String(args.event)),
    "event.unlisten": (args) => void subscribed.delete(String(args.event)),
    "event.emit": (args) => send(String(args.event), args.payload, null),
    "event.emit_to": (args) => send(String(args.event), args.payload, String(args.target)),
  };

  const handler = {
    async postMessage(message: ChannelMessage): Promise<unknown> {
      calls.push(message);
      if (message.key !== key) throw new Error("invalid key");
      await options.before?.(message);
      const own = bus[message.cmd];
      if (own) return (await own(message.args)) ?? null;
      if (!options.answer) throw new Error(`command ${message.cmd} not found`);
      return (await options.answer(message.cmd, message.args)) ?? null;
    },
  };

  Object.defineProperty(window, "__KORVANE__", { value: internals, configurable: true });
  Object.defineProperty(window, "webkit", {
    value: { messageHandlers: { korvane: handler } },
    configurable: true,
  });

  return {
    calls,
    subscribed,
    deliver: (message) => internals.deliver(message),
    uninstall() {
      delete window.__KORVANE__;
      delete window.webkit;
    },
  };
}
