// Shell events: named messages with a JSON payload, sent to every window or
// addressed to one window by label.
//
// The shell forwards an event to every page that listens to its name (the
// sender included); this module applies the delivery rule: an event sent to all
// windows reaches every listener, and an event addressed to a label reaches the
// listeners bound to that label and every listener bound to no target.
//
// The shell only learns the names: the first listener of a name in this page
// subscribes with `event.listen`, the last one to go unsubscribes with
// `event.unlisten`.

import { type EventMessage, invoke, reportHandlerError, setEventSink } from "./core";

export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
  /** The label the event was addressed to, or null when it went to all windows. */
  target: string | null;
}

export type EventHandler<T = unknown> = (event: ShellEvent<T>) => void;
export type UnlistenFn = () => void;

/**
 * The stop of a listener whose subscription is still on its way: stopped before the shell
 * answered, the listener goes as soon as it is in place. A refused subscription is let be
 * (an older shell without the event).
 */
export function stopWhenListening(listening: Promise<UnlistenFn>): UnlistenFn {
  let stopped = false;
  let unlisten: UnlistenFn | null = null;
  listening.then(
    (stop) => {
      if (stopped) stop();
      else unlisten = stop;
    },
    () => undefined,
  );
  return () => {
    stopped = true;
    unlisten?.();
  };
}

export interface ListenOptions {
  /** Bind the listener to one window label; unbound listeners hear every event of the name. */
  target?: string;
}

interface Listener {
  handler: EventHandler<never>;
  target: string | null;
}

interface Subscription {
  listeners: Set<Listener>;
  /** Settles when the shell has answered this page's `event.listen`. */
  ready: Promise<void>;
}

const subscriptions = new Map<string, Subscription>();

/** The delivery rule. */
export function reaches(listenerTarget: string | null, eventTarget: string | null): boolean {
  return eventTarget === null || listenerTarget === null || listenerTarget === eventTarget;
}

function deliver(message: EventMessage): void {
  const subscription = subscriptions.get(message.event);
  if (!subscription) return;
  const event: ShellEvent = { event: message.event, payload: message.payload, target: message.target };
  for (const listener of [...subscription.listeners]) {
    // A handler may remove later listeners of the same event.
    if (!subscription.listeners.has(listener) || !reaches(listener.target, message.target)) continue;
    try {
      (listener.handler as EventHandler)(event);
    } catch (err) {
      reportHandlerError(err);
    }
  }
}

function subscribe(event: string): Subscription {
  const existing = subscriptions.get(event);
  if (existing) return existing;
  setEventSink(deliver);
  const subscription: Subscription = {
    listeners: new Set(),
    ready: invoke("event.listen", { event }).then(() => undefined),
  };
  subscriptions.set(event, subscription);
  // A refused subscription is forgotten, so that a later listen asks again.
  subscription.ready.catch(() => {
    if (subscriptions.get(event) === subscription) subscriptions.delete(event);
  });
  return subscription;
}

function remove(event: string, subscription: Subscription, listener: Listener): void {
  if (!subscription.listeners.delete(listener)) return;
  if (subscription.listeners.size > 0 || subscriptions.get(event) !== subscription) return;
  subscriptions.delete(event);
  // Nothing to do when this fails: the page drops events it no longer listens to.
  invoke("event.unlisten", { event }).catch(() => undefined);
}

/**
 * Listens to an event in this page. Resolves, once the shell has taken the
 * subscription, with the function that stops listening; rejects with the
 * shell's error when it refuses.
 */
export async function listen<T = unknown>(
  event: string,
  handler: EventHandler<T>,
  options: ListenOptions = {},
): Promise<UnlistenFn> {
  const subscription = subscribe(event);
  const listener: Listener = { handler, target: options.target ?? null };
  // Registered at once: an event that arrives before the shell's answer is not lost.
  subscription.listeners.add(listener);
  try {
    await subscription.ready;
  } catch (err) {
    subscription.listeners.delete(listener);
    throw err;
  }
  return () => remove(event, subscription, listener);
}

/** Stops the listener registered with this event, handler and target (like removeEventListener). */
export function unlisten<T>(event: string, handler: EventHandler<T>, options: ListenOptions = {}): void {
  const subscription = subscriptions.get(event);
  if (!subscription) return;
  const target = options.target ?? null;
  for (const listener of subscription.listeners) {
    if (listener.handler === handler && listener.target === target) {
      remove(event, subscription, listener);
      return;
    }
  }
}

/** Sends an event to every window (this page's own listeners included). */
export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke("event.emit", { event, payload: payload ?? null });
}

/** Sends an event addressed to the window with this label. */
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  await invoke("event.emit_to", { target, event, payload: payload ?? null });
}
