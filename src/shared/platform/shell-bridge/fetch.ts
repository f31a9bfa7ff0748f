// HTTP for the pages, through the shell (a page's security policy lets it
// connect only to the shell).

import { deadline } from "../../api/deadline";
import type { FetchInit, FetchReply } from "../../api/transport";
import { cancelBody, cancelFetch, fetchHead, newRequestId, readBody } from "../../../shell/http";

export const connectTimeoutMs = 5000;
/** The limit on a whole exchange, body included, unless the caller brings its own signal. */
export const exchangeLimitMs = 15000;

export interface HttpResponse extends FetchReply {
  readonly statusText: string;
  /** The URL after redirects. */
  readonly url: string;
  readonly headers: Headers;
}

/** Settles with `work`, or fails with the signal's reason as soon as it fires. */
function unlessAborted<T>(work: Promise<T>, signal: AbortSignal): Promise<T> {
  if (signal.aborted) return Promise.reject(signal.reason);
  return new Promise<T>((resolve, reject) => {
    const abort = () => reject(signal.reason);
    signal.addEventListener("abort", abort, { once: true });
    work.then(resolve, reject).finally(() => signal.removeEventListener("abort", abort));
  });
}

function headersOf(list: [string, string][]): Headers {
  const headers = new Headers();
  for (const [name, value] of list) {
    try {
      headers.append(name, value);
    } catch {
      // A header the page's Headers cannot hold is left out.
    }
  }
  return headers;
}

/**
 * One exchange through the shell's HTTP service: the connection must open
 * within 5000 ms, and the whole exchange, reading the body included, is cut
 * off after 15000 ms unless `init` brings its own signal. A failed connection,
 * a time-out and a cancellation fail the call (or the reading of the body).
 * A status outside 2xx is a normal response. Nothing is retried.
 */
export async function fetchWithTimeouts(url: string, init: FetchInit): Promise<HttpResponse> {
  const limit = init.signal ? null : deadline(exchangeLimitMs);
  const signal = init.signal ?? limit!.signal;
  const rid = newRequestId();
  let bodyStage = false;
  // The shell stops its side of the exchange too: the request, or the body it holds.
  const onAbort = () => void (bodyStage ? cancelBody : cancelFetch)(rid).catch(() => undefined);
  const release = () => {
    signal.removeEventListener("abort", onAbort);
    limit?.clear();
  };
  if (signal.aborted) {
    release();
    throw signal.reason;
  }
  signal.addEventListener("abort", onAbort, { once: true });

  let head: Awaited<ReturnType<typeof fetchHead>>;
  try {
    head = await unlessAborted(
      fetchHead(rid, {
        method: init.method,
        url,
        headers: Object.entries(init.headers),
        body: init.body ?? null,
        connectTimeoutMs,
      }),
      signal,
    );
  } catch (err) {
    release();
    throw err;
  }
  bodyStage = true;
  let bodyTaken = false;
  return {
    status: head.status,
    ok: head.status >= 200 && head.status <= 299,
    statusText: head.statusText,
    url: head.url,
    headers: headersOf(head.headers),
    text() {
      if (bodyTaken) return Promise.reject(new TypeError("the body has been read already"));
      bodyTaken = true;
      return unlessAborted(readBody(rid), signal).finally(release);
    },
  };
}
