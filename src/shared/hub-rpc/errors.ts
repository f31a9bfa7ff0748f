// How a failed hub call reaches the calling window: a code only, never the
// server's message.

import { ApiError, NetworkError } from "../api/errors";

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

/** The code of any failure, as the hub replies with it and callers tell failures apart. */
export function errorCode(err: unknown): RpcErrorCode {
  if (err instanceof RpcError) return err.code;
  if (err instanceof NetworkError) return "network";
  if (err instanceof ApiError) return codeOfStatus.get(err.status) ?? "error";
  return "error";
}
