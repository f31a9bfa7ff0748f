// What the API client needs of an HTTP exchange. The pages pass
// `fetchWithTimeouts`, which runs the exchange in the shell; tests pass fakes.

export interface FetchInit {
  method: string;
  headers: Record<string, string>;
  /** The request body as text; absent for none. */
  body?: string;
  /** Cancels the exchange, the reading of the body included. */
  signal?: AbortSignal;
}

/** A reply as far as the client reads it; a standard `Response` is one. */
export interface FetchReply {
  readonly status: number;
  /** The status is 200 to 299. */
  readonly ok: boolean;
  /** The whole body as text; fails when the body cannot be read. */
  text(): Promise<string>;
  /** The reply's headers, where the exchange gives them (the server's Date is read). */
  readonly headers?: { get(name: string): string | null };
}

/** Performs one exchange; fails when no reply comes. */
export type FetchFn = (url: string, init: FetchInit) => Promise<FetchReply>;
