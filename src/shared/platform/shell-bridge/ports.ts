// The adapters the hub's store is built with.

import type { FetchFn } from "../../api/transport";
import { clock, type Clock } from "../../theme";
import { createKvStore, type KvStore } from "../kv-store";
import { idleSeconds, openWindow, tokenStore } from "./commands";
import { fetchWithTimeouts } from "./fetch";
import { showNotification } from "./notification";
import { connectSocket, type SocketHandle, type SocketHandlers } from "./socket";
import { hideWindow } from "./windows";

/** The widget manager's window operations, which the ports pass on. */
export interface WidgetWindows<W> {
  syncWidgets(config: W): Promise<void>;
  setWidgetsClickThrough(on: boolean): Promise<void>;
}

export interface PlatformPorts<W = unknown> {
  clock: Clock;
  kv: KvStore;
  fetch: FetchFn;
  connectSocket(
    url: string,
    headers: Record<string, string>,
    handlers: SocketHandlers,
  ): Promise<SocketHandle>;
  tokenGet(): Promise<string | null>;
  tokenDelete(): Promise<void>;
  /** Null when the shell cannot tell. */
  idleSeconds(): Promise<number | null>;
  /** A random version-4 UUID. */
  newKey(): string;
  /** Shows a desktop notification; returns at once and never fails. */
  notify(text: string): void;
  showAlert(): Promise<void>;
  hideAlert(): Promise<void>;
  setClickThrough(on: boolean): Promise<void>;
  openMain(): Promise<void>;
  /** Never fails. */
  syncWidgets(config: W): Promise<void>;
}

/** A new record of ports, with a new key-value store, over the widget manager's operations. */
export function platformPorts<W>(widgets: WidgetWindows<W>): PlatformPorts<W> {
  return {
    clock,
    kv: createKvStore(),
    fetch: fetchWithTimeouts,
    connectSocket,
    tokenGet: () => tokenStore.get(),
    tokenDelete: () => tokenStore.delete(),
    idleSeconds,
    newKey: () => crypto.randomUUID(),
    notify: (text) => void showNotification(text).catch(() => undefined),
    showAlert: () => openWindow("alert"),
    hideAlert: () => hideWindow("alert"),
    setClickThrough: (on) => widgets.setWidgetsClickThrough(on),
    openMain: () => openWindow("main"),
    syncWidgets: (config) => widgets.syncWidgets(config),
  };
}
