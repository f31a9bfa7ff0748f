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

function causeText(cause: unknown): string {
  if (cause instanceof Error || cause instanceof DOMException) return cause.message || cause.name;
  return String(cause);
}
