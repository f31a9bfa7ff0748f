// Page-side bindings of the shell's WebSocket client. The shell delivers the
// socket's messages to a callback of the page that opened it.

import { invoke, registerCallback, unregisterCallback } from "./core";
import type { HeaderList } from "./http";

export type SocketMessage =
  | { type: "Text"; data: string }
  /** Binary payloads as base64. */
  | { type: "Binary" | "Ping" | "Pong"; data: string }
  | { type: "Close"; data: { code: number; reason: string } | null }
  | { type: "Error"; data: string };

export interface ShellSocket {
  readonly id: number;
  /** Sends one text message; fails once the socket is closed. */
  send(text: string): Promise<void>;
  /** Closes with the normal-closure code 1000. */
  close(): Promise<void>;
  /** Stops the delivery of this socket's messages to the page. */
  release(): void;
}

/** Opens a socket with exactly these handshake headers. */
export async function connectWebSocket(
  url: string,
  headers: HeaderList,
  onMessage: (message: SocketMessage) => void,
): Promise<ShellSocket> {
  const callbackId = registerCallback<SocketMessage>(onMessage);
  let id: number;
  try {
    id = await invoke<number>("websocket.connect", { url, headers, callback_id: callbackId });
  } catch (err) {
    unregisterCallback(callbackId);
    throw err;
  }
  return {
    id,
    send: async (text) => void (await invoke("websocket.send", { id, text })),
    close: async () => void (await invoke("websocket.close", { id, code: 1000 })),
    release: () => unregisterCallback(callbackId),
  };
}
