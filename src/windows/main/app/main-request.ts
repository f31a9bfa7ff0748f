// What a request to show the main window (from the hub) makes the shell do.

import type { MainRequest } from "../../../shared/hub-rpc";
import { type ViewId, isViewId } from "../../../shared/views";

/** The last request the page handled: the hub's start that numbered it, and its number. */
export interface HandledRequest {
  run: string;
  seq: number;
}

/** What the page remembers of the hub's requests, across rebuilds of the shell. */
export interface RequestMemory {
  last: HandledRequest | null;
  /** How many requests asked for a day plan: the today view plans when it grows. */
  plans: number;
  /** The task of the break-down request last seen, or null for none. */
  breakdownTask: string | null;
}

export const freshRequestMemory = (): RequestMemory => ({ last: null, plans: 0, breakdownTask: null });

export type RequestStep = { handled: HandledRequest; plan: boolean } & (
  | { kind: "ask"; text: string }
  | { kind: "go"; view: ViewId | null }
);

/**
 * The step for a request, or null when there is none or it was handled before
 * (a `seq` not above the last handled one of the same start of the hub; a hub
 * page that loaded again numbers its requests from 1 again, under a new `run`).
 * A view that is not one of the main window's changes nothing but still counts
 * as handled.
 */
export function requestStep(
  request: MainRequest | null | undefined,
  last: HandledRequest | null,
): RequestStep | null {
  if (!request) return null;
  if (last && request.run === last.run && !(request.seq > last.seq)) return null;
  const handled = { run: request.run, seq: request.seq };
  const plan = request.plan === true;
  if (typeof request.ask === "string") return { handled, plan, kind: "ask", text: request.ask };
  return { handled, plan, kind: "go", view: isViewId(request.view) ? request.view : null };
}

/**
 * Whether a break-down request brings the tasks view: one that arrived where
 * there was none, or for another task. The one already standing when the shell
 * is built again (a new language, a sign-in) does not.
 */
export function breakdownArrived(taskId: string | null, lastSeen: string | null): boolean {
  return taskId !== null && taskId !== lastSeen;
}
