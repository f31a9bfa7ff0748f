// What a request to show the main window (from the hub) makes the shell do.

import type { MainRequest } from "../../../shared/hub-rpc";
import { type ViewId, isViewId } from "../../../shared/views";

export type RequestStep =
  | { seq: number; kind: "ask"; text: string; plan: boolean }
  | { seq: number; kind: "go"; view: ViewId | null; plan: boolean };

/**
 * The step for a request, or null when there is none or it was handled before
 * (its `seq` not above the last handled one). A view that is not one of the
 * main window's changes nothing but still counts as handled.
 */
export function requestStep(request: MainRequest | null | undefined, lastSeq: number): RequestStep | null {
  if (!request || !(request.seq > lastSeq)) return null;
  const plan = request.plan === true;
  if (typeof request.ask === "string") return { seq: request.seq, kind: "ask", text: request.ask, plan };
  return { seq: request.seq, kind: "go", view: isViewId(request.view) ? request.view : null, plan };
}
