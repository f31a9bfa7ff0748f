// The two failures of a server call that callers tell apart. Every other
// failure (a reply that is not JSON, a reply that does not match its record, a
// body that could not be read) reaches the caller as it is.

/** The server answered with a status outside 200 to 299. */
export class ApiError extends Error {
  override readonly name = "ApiError";

  constructor(
    readonly status: number,
    /** The error envelope's code, or "HTTP" when the reply carried none. */
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

/** No reply came: no connection, a time-out, a cancellation. */
export class NetworkError extends Error {
  override readonly name = "NetworkError";

  constructor(cause: unknown) {
    super(`network error: ${causeText(cause)}`, { cause });
  }
}

/**
 * A reply whose body is not JSON (an error page of a proxy, a web server that
 * is not this service), whatever its status. It stays a parse failure, neither
 * `ApiError` nor `NetworkError`; the status tells a proxy's 502 from a page
 * that answered 200.
 */
export class UnreadableReply extends SyntaxError {
  override readonly name = "UnreadableReply";

  constructor(
    readonly status: number,
    cause: unknown,
  ) {
    super(`reply of HTTP ${status} is not JSON`, { cause });
  }
}

/**
 * True when the server refused the request for good: a status from 400 to 499
 * other than 401 (the token), 408 (request time-out) and 429 (too many
 * requests), which are worth another attempt later.
 */
export function refusedForGood(err: unknown): boolean {
  return (
    err instanceof ApiError && err.status >= 400 && err.status <= 499 && ![401, 408, 429].includes(err.status)
  );
}

function causeText(cause: unknown): string {
  if (cause instanceof Error || cause instanceof DOMException) return cause.message || cause.name;
  return String(cause);
}
