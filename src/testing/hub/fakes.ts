// Fakes for the hub's tests: an in-memory key-value store, sockets whose
// opening, frames and closing the test drives, and a server for the API client.

import { vi } from "vitest";
import type { FetchFn, FetchInit } from "../../shared/api";
import type { KvStore } from "../../shared/platform/kv-store";
import type { SocketHandle, SocketHandlers } from "../../shared/platform/shell-bridge";
import { deferred } from "../hub-rpc";

export { deferred };

export interface MemoryKv extends KvStore {
  readonly data: Map<string, string>;
}

export function memoryKv(initial: Record<string, string> = {}): MemoryKv {
  const data = new Map(Object.entries(initial));
  return {
    data,
    get: (key) => data.get(key) ?? null,
    set: (key, value) => void data.set(key, value),
    remove: (key) => void data.delete(key),
  };
}

/** One call of `connect`: the test opens or refuses it, then speaks for the server. */
export interface SocketAttempt {
  url: string;
  headers: Record<string, string>;
  handlers: SocketHandlers;
  /** Texts the client sent on this socket. */
  sent: string[];
  closed: number;
  handle: SocketHandle;
  /** Makes the next sends fail (a socket that died quietly). */
  failSends: boolean;
  open(): void;
  refuse(err?: unknown): void;
}

export function fakeSockets() {
  const attempts: SocketAttempt[] = [];
  const connect = vi.fn((url: string, headers: Record<string, string>, handlers: SocketHandlers) => {
    const opening = deferred<SocketHandle>();
    const attempt: SocketAttempt = {
      url,
      headers,
      handlers,
      sent: [],
      closed: 0,
      failSends: false,
      handle: {
        send: async (text) => {
          if (attempt.failSends) throw new Error("socket closed");
          attempt.sent.push(text);
        },
        close: async () => {
          attempt.closed += 1;
        },
      },
      open: () => opening.resolve(attempt.handle),
      refuse: (err = new Error("connection refused")) => opening.reject(err),
    };
    attempts.push(attempt);
    return opening.promise;
  });
  return {
    attempts,
    connect,
    last: () => attempts.at(-1)!,
  };
}

export interface ServerReply {
  status?: number;
  /** A value sent as JSON, or a text sent as it is. */
  body?: unknown;
  /** No reply at all: the fetch fails. */
  network?: boolean;
}

export interface RecordedRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

/**
 * A fetch function for the API client: `route` answers "METHOD /path" (the
 * path under /api/v1); unrouted requests get 404.
 */
export function fakeServer(
  route: (request: RecordedRequest) => ServerReply | undefined | Promise<ServerReply | undefined>,
) {
  const requests: RecordedRequest[] = [];
  const fetch: FetchFn = async (url: string, init: FetchInit) => {
    const path = new URL(url).pathname.replace(/^\/api\/v1/, "");
    const request = {
      method: init.method,
      path,
      headers: init.headers,
      body: init.body === undefined ? undefined : JSON.parse(init.body),
    };
    requests.push(request);
    const reply = (await route(request)) ?? {
      status: 404,
      body: { error: { code: "not_found", message: "no route" } },
    };
    if (reply.network) throw new TypeError("connection refused");
    const status = reply.status ?? 200;
    const text =
      reply.body === undefined
        ? ""
        : typeof reply.body === "string"
          ? reply.body
          : JSON.stringify(reply.body);
    return { status, ok: status >= 200 && status <= 299, text: async () => text };
  };
  return { fetch, requests, paths: () => requests.map((r) => `${r.method} ${r.path}`) };
}
