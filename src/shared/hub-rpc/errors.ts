// How a failed hub call reaches the calling window: a code only, never the
// server's message.

export const rpcErrorCodes = ["network", "not_found", "conflict", "unauthorized", "error"] as const;
export type RpcErrorCode = (typeof rpcErrorCodes)[number];

export function isRpcErrorCode(value: unknown): value is RpcErrorCode {
  return rpcErrorCodes.includes(value as RpcErrorCode);
}

/** A hub call that failed; the message is the code itself. */
export class RpcError extends Error {
  override readonly name = "RpcError";
  constructor(readonly code: RpcErrorCode) {
    super(code);
  }
}

const codeOfStatus: ReadonlyMap<number, RpcErrorCode> = new Map([
  [404, "not_found"],
  [409, "conflict"],
  [401, "unauthorized"],
]);

/**
 * The code of any failure. The API client's errors are recognised by their
 * `name` (and `status`), so this module needs nothing of the client.
 */
export function errorCode(err: unknown): RpcErrorCode {
  if (typeof err !== "object" || err === null) return "error";
  const { name, code, status } = err as { name?: unknown; code?: unknown; status?: unknown };
  if (name === "RpcError" && isRpcErrorCode(code)) return code;
  if (name === "NetworkError") return "network";
  if (name === "ApiError" && typeof status === "number") return codeOfStatus.get(status) ?? "error";
  return "error";
}
