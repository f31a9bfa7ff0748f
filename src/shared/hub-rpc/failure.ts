// What the user is told when a change failed: why, in plain words, and never a
// promise that it will be tried again (nothing is).

import { ApiError, NetworkError, UnreadableReply } from "../api/errors";
import { type NotSavedReason, strings } from "../strings";
import { RpcError } from "./errors";

/**
 * Why a change was not saved: no reply (no connection, or the hub did not
 * answer), the server refused it (a 4xx), the server failed (a 5xx, a proxy's
 * error page). Null when that is not known (a reply that did not match its
 * record, a failure of this computer), and then the change may have gone through.
 */
export function notSavedReason(err: unknown): NotSavedReason | null {
  if (err instanceof NetworkError) return "offline";
  if (err instanceof ApiError || err instanceof UnreadableReply) {
    if (err.status >= 500) return "server";
    if (err.status >= 400 && !(err instanceof UnreadableReply)) return "refused";
    return null;
  }
  if (err instanceof RpcError) {
    if (err.code === "network") return "offline";
    // The hub's `error` covers a server failure and a refusal alike.
    return err.code === "error" ? null : "refused";
  }
  return null;
}

/** The short notice after a failed change. */
export function notSavedText(err: unknown): string {
  const reason = notSavedReason(err);
  return reason === null ? strings.actionFailed : strings.notSaved[reason];
}
