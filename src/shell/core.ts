// The page side of the page-to-native channel.
//
// At document start the shell defines `window.__KORVANE__` (this window's label,
// the per-launch key, and `deliver`) and the script message handler `korvane`.
// A call posts {key, cmd, args} to the handler and gets one answer: a JSON value
// or a rejection whose message is the shell's error text. The shell speaks back
// through `deliver`, which re-dispatches each message as a DOM event named
// `korvane:message` on `window`; this module routes it to a registered callback
// or to the event module.

export type NativeMessage =
  | { kind: "event"; event: string; payload: unknown; target: string | null }
  | { kind: "callback"; id: number; payload: unknown };

export type EventMessage = Extract<NativeMessage, { kind: "event" }>;

export interface KorvaneInternals {
  readonly label: string;
  readonly key: string;
  deliver(message: NativeMessage): void;
}

export interface ChannelMessage {
  key: string;
  cmd: string;
  args: Record<string, unknown>;
}

interface ChannelHandler {
  postMessage(message: ChannelMessage): Promise<unknown>;
}

declare global {
  interface Window {
    __KORVANE__?: KorvaneInternals;
    webkit?: { messageHandlers: Record<string, ChannelHandler | undefined> };
  }
}

/** The DOM event through which the shell's `deliver` hands a message to the page. */
export const MESSAGE_EVENT = "korvane:message";

export type InvokeArgs = Record<string, unknown>;

function shell(): KorvaneInternals {
  const internals = typeof window === "undefined" ? undefined : window.__KORVANE__;
  if (!internals) throw new Error("Korvane shell unavailable: this page is not running inside Korvane");
  return internals;
}

/** The label of the window this page runs in. */
export function currentLabel(): string {
  return shell().label;
}

// `args` travels as a JSON object: what JSON cannot carry (undefined fields,
// functions) is dropped here rather than left to the structured clone.
function jsonArgs(cmd: string, args: InvokeArgs): Record<string, unknown> {
  let text: string | undefined;
  try {
    text = JSON.stringify(args);
  } catch (err) {
    throw new Error(`${cmd}: arguments are not JSON (${err instanceof Error ? err.message : String(err)})`);
  }
  const value: unknown = text === undefined ? undefined : JSON.parse(text);
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new Error(`${cmd}: arguments must be a JSON object`);
  }
  return value as Record<string, unknown>;
}

/**
 * Calls a native command or a shell service operation ("<service>.<operation>").
 * Resolves with the answer's JSON value; rejects with an Error carrying the
 * shell's error text.
 */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  const { key } = shell();
  const handler = window.webkit?.messageHandlers.korvane;
  if (!handler) throw new Error("Korvane shell unavailable: no channel to the shell");
  const message: ChannelMessage = { key, cmd, args: jsonArgs(cmd, args) };
  try {
    return (await handler.postMessage(message)) as T;
  } catch (err) {
    throw err instanceof Error ? err : new Error(String(err));
  }
}

/** Reports a handler's failure without stopping the delivery to the others. */
export function reportHandlerError(err: unknown): void {
  if (typeof globalThis.reportError === "function") globalThis.reportError(err);
  else console.error(err);
}

type Callback = (payload: unknown) => void;

const callbacks = new Map<number, Callback>();
let eventSink: ((message: EventMessage) => void) | null = null;
let attached = false;

function attach(): void {
  if (attached || typeof window === "undefined") return;
  window.addEventListener(MESSAGE_EVENT, (e) => dispatchNativeMessage((e as CustomEvent<unknown>).detail));
  attached = true;
}

function isNativeMessage(value: unknown): value is NativeMessage {
  if (value === null || typeof value !== "object") return false;
  const m = value as Record<string, unknown>;
  if (m.kind === "callback") return typeof m.id === "number";
  if (m.kind === "event")
    return typeof m.event === "string" && (m.target === null || typeof m.target === "string");
  return false;
}

/** Routes one message from the shell; malformed messages and unknown ids are dropped. */
export function dispatchNativeMessage(message: unknown): void {
  if (!isNativeMessage(message)) return;
  if (message.kind === "callback") {
    const fn = callbacks.get(message.id);
    if (!fn) return;
    try {
      fn(message.payload);
    } catch (err) {
      reportHandlerError(err);
    }
  } else {
    eventSink?.(message);
  }
}

// Random ids, so that a stream the shell still serves for an earlier document
// of this view cannot reach a callback of the current one by accident.
function freshCallbackId(): number {
  const word = new Uint32Array(1);
  do crypto.getRandomValues(word);
  while (word[0] === 0 || callbacks.has(word[0]!));
  return word[0]!;
}

/**
 * Registers a function the shell may call with `{kind: "callback", id}`
 * messages; pass the id as an argument of the call that opens the stream.
 */
export function registerCallback<T = unknown>(fn: (payload: T) => void): number {
  attach();
  const id = freshCallbackId();
  callbacks.set(id, fn as Callback);
  return id;
}

export function unregisterCallback(id: number): void {
  callbacks.delete(id);
}

/** For the event module only: where `{kind: "event"}` messages go. */
export function setEventSink(sink: (message: EventMessage) => void): void {
  attach();
  eventSink = sink;
}
