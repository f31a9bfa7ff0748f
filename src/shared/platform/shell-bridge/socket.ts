// The live socket for the pages, through the shell's WebSocket client.

import { connectWebSocket, type ShellSocket } from "../../../shell/websocket";

export const socketConnectTimeoutMs = 10000;

export interface SocketHandlers {
  onText(text: string): void;
  /** The peer's close or an error report; may come more than once for one socket. */
  onClose(): void;
}

export interface SocketHandle {
  send(text: string): Promise<void>;
  /** Closes with the normal-closure code 1000. */
  close(): Promise<void>;
}

// Sockets that have ended keep their message callback until the next socket is
// opened: a late report of an ended socket still reaches its handlers.
const ended = new Set<ShellSocket>();

/**
 * Opens a socket with these handshake headers. Fails with "WS connect timeout"
 * when it has not opened within 10000 ms (a socket that opens later is closed
 * at once), or with the shell's error.
 */
export async function connectSocket(
  url: string,
  headers: Record<string, string>,
  handlers: SocketHandlers,
): Promise<SocketHandle> {
  for (const old of ended) old.release();
  ended.clear();

  let abandoned = false;
  let socket: ShellSocket | null = null;
  const end = () => {
    if (socket) ended.add(socket);
  };
  const opening = connectWebSocket(url, Object.entries(headers), (message) => {
    if (abandoned) return;
    switch (message.type) {
      case "Text":
        handlers.onText(message.data);
        break;
      case "Binary":
      case "Ping":
      case "Pong":
        break;
      default:
        end();
        handlers.onClose();
    }
  });

  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error("WS connect timeout")), socketConnectTimeoutMs);
  });
  try {
    socket = await Promise.race([opening, timeout]);
  } catch (err) {
    abandoned = true;
    // Should it open after all, it is closed at once.
    opening
      .then((late) => {
        late.release();
        return late.close();
      })
      .catch(() => undefined);
    throw err;
  } finally {
    clearTimeout(timer);
  }
  const open = socket;
  return {
    send: (text) => open.send(text),
    close: () => {
      end();
      return open.close();
    },
  };
}
