// Page-side bindings of the shell's HTTP service. The shell performs the
// exchange; the page names each exchange with an id of its own, so that it can
// cancel the request, or the reading of its body, while it waits.

import { invoke } from "./core";

/** Header names and values in order; a name may come more than once. */
export type HeaderList = [name: string, value: string][];

export interface HttpRequest {
  method: string;
  url: string;
  headers: HeaderList;
  /** Absent or null for no body. */
  body?: string | null;
  /** How long the connection may take to open. */
  connectTimeoutMs?: number;
}

/** A reply without its body. */
export interface HttpHead {
  status: number;
  statusText: string;
  headers: HeaderList;
  /** The URL after redirects. */
  url: string;
}

interface HeadAnswer {
  status: number;
  status_text: string;
  headers: HeaderList;
  url: string;
}

let lastId = 0;

/** An id for one exchange, unique within this page. */
export function newRequestId(): number {
  return ++lastId;
}

/** Sends the request; resolves once the reply's status and headers are in. */
export async function fetchHead(rid: number, request: HttpRequest): Promise<HttpHead> {
  const head = await invoke<HeadAnswer>("http.fetch", {
    rid,
    method: request.method,
    url: request.url,
    headers: request.headers,
    body: request.body ?? null,
    connect_timeout_ms: request.connectTimeoutMs,
  });
  return { status: head.status, statusText: head.status_text, headers: head.headers, url: head.url };
}

/** The whole body of a reply that `fetchHead` gave, as text; the shell then forgets the exchange. */
export function readBody(rid: number): Promise<string> {
  return invoke<string>("http.fetch_read_body", { rid });
}

/** Cancels a request whose reply has not come: its `fetchHead` fails. */
export async function cancelFetch(rid: number): Promise<void> {
  await invoke("http.fetch_cancel", { rid });
}

/** Cancels the reading of a body, or drops a body nobody will read. */
export async function cancelBody(rid: number): Promise<void> {
  await invoke("http.fetch_cancel_body", { rid });
}
