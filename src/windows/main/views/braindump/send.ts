// Sending a dump: straight to the server, which sorts it; when that fails, to
// the hub's queue under the same idempotency key, so a text the server already
// stored is never stored twice.

import { type ApiClient, refusedForGood } from "../../../../shared/api";
import type { CaptureOutcome } from "../../../../shared/hub-rpc";
import { type Review, buildReview } from "./review";

/** The part of the hub a dump needs. */
export interface DumpHub {
  capture(text: string, key?: string): Promise<CaptureOutcome>;
}

export type DumpOutcome =
  /** The server sorted it: show how. */
  | { kind: "review"; review: Review }
  /** The hub keeps it until the server can take it. */
  | { kind: "queued" }
  /** The hub got it to the server, which answered this. */
  | { kind: "sent"; reply: string }
  /** Nobody took it: the text stays in the field; `error` says why. */
  | { kind: "failed"; error: unknown };

export async function sendDump(
  api: ApiClient,
  hub: DumpHub,
  text: string,
  key: string,
): Promise<DumpOutcome> {
  let captured = false;
  try {
    const result = await api.capture(text, key);
    captured = true;
    const madeTask = result.created.some((ref) => ref.type === "task");
    const inbox = madeTask ? await api.allTasks("inbox") : [];
    return { kind: "review", review: buildReview(result, new Set(inbox.map((task) => task.id))) };
  } catch (err) {
    // Text the server refuses would only be refused again from the queue.
    if (!captured && refusedForGood(err)) return { kind: "failed", error: err };
  }
  try {
    const outcome = await hub.capture(text, key);
    return outcome.status === "queued" ? { kind: "queued" } : { kind: "sent", reply: outcome.reply };
  } catch (err) {
    return { kind: "failed", error: err };
  }
}
