// What the shell does for the hub, done by Node for tests against a real
// server: HTTP through Node's fetch, the live socket through a WebSocket
// client, and a TCP relay that can take the server away and bring it back.

import { type AddressInfo, type Server, type Socket, connect, createServer } from "node:net";
import WebSocket from "ws";
import type { FetchFn } from "../../shared/api";
import type { SocketHandle, SocketHandlers } from "../../shared/platform/shell-bridge";

export const nodeFetch: FetchFn = (url, init) => fetch(url, init);

/** Opens a WebSocket with these handshake headers; text frames go to `onText`, the end to `onClose`. */
export function nodeConnectSocket(
  url: string,
  headers: Record<string, string>,
  handlers: SocketHandlers,
): Promise<SocketHandle> {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url, { headers, handshakeTimeout: 10_000 });
    let open = false;
    socket.on("open", () => {
      open = true;
      resolve({
        send: (text) =>
          new Promise<void>((done, fail) => socket.send(text, (err) => (err ? fail(err) : done()))),
        close: async () => socket.close(1000),
      });
    });
    socket.on("message", (data, isBinary) => {
      if (!isBinary) handlers.onText(data.toString());
    });
    socket.on("close", () => {
      if (open) handlers.onClose();
    });
    socket.on("error", (err) => {
      if (open) handlers.onClose();
      else reject(err);
    });
  });
}

export interface TcpRelay {
  /** The relay's address, standing for the server's. */
  url: string;
  /** The server goes away: open connections are cut and new ones refused. */
  down(): Promise<void>;
  /** The server is back, at the same address. */
  up(): Promise<void>;
  /** The server goes silent: what the program sends waits, on open and new connections alike. */
  hold(): void;
  /** What waited reaches the server, and everything flows again. */
  release(): void;
}

/** A relay on a free local port to `target` (http://host:port). */
export async function tcpRelay(target: string): Promise<TcpRelay> {
  const { hostname, port: targetPort } = new URL(target);
  const open = new Set<Socket>();
  // The program's side of each connection, to its way to the server.
  const toServer = new Map<Socket, Socket>();
  let held = false;
  let server: Server | null = null;
  let port = 0;

  const listen = () =>
    new Promise<void>((resolve, reject) => {
      const relay = createServer((client) => {
        const upstream = connect(Number(targetPort), hostname);
        const end = () => {
          client.destroy();
          upstream.destroy();
          open.delete(client);
          open.delete(upstream);
          toServer.delete(client);
        };
        for (const side of [client, upstream]) {
          open.add(side);
          side.on("error", end).on("close", end);
        }
        toServer.set(client, upstream);
        upstream.pipe(client);
        if (held) client.pause();
        else client.pipe(upstream);
      });
      relay.once("error", reject);
      relay.listen(port, "127.0.0.1", () => {
        server = relay;
        port = (relay.address() as AddressInfo).port;
        resolve();
      });
    });

  await listen();
  return {
    url: `http://127.0.0.1:${port}`,
    async down() {
      const relay = server;
      server = null;
      for (const socket of open) socket.destroy();
      open.clear();
      if (relay) await new Promise<void>((resolve) => relay.close(() => resolve()));
    },
    // Up again while up changes nothing.
    up: () => (server ? Promise.resolve() : listen()),
    hold() {
      held = true;
      for (const [client, upstream] of toServer) {
        client.unpipe(upstream);
        client.pause();
      }
    },
    release() {
      held = false;
      for (const [client, upstream] of toServer) client.pipe(upstream);
    },
  };
}
