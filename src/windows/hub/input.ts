// Arguments of hub calls arrive as JSON from other windows: what would put a
// value of the wrong kind into the hub's state is refused with a clear error.

import type { NowActionRequest } from "../../shared/contracts";
import type { BreakdownRequest, OpenMainRequest } from "../../shared/hub-rpc";
import { AckAction, FocusOutcome, type Locale } from "../../shared/model";
import { isLocale } from "../../shared/strings";
import { isViewId } from "../../shared/views";

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function localeArg(value: unknown): Locale {
  if (!isLocale(value)) throw new TypeError(`not a locale: ${JSON.stringify(value)}`);
  return value;
}

export function numberArg(value: unknown, name: string): number {
  if (typeof value !== "number" || !Number.isFinite(value))
    throw new TypeError(`${name} must be a finite number`);
  return value;
}

export function textArg(value: unknown, name: string): string {
  if (typeof value !== "string") throw new TypeError(`${name} must be text`);
  return value;
}

/** An idempotency key a window made: 1 to 200 visible ASCII characters, as a header carries them. */
export function idempotencyKeyArg(value: unknown): string {
  const key = textArg(value, "the idempotency key");
  if (!/^[\x21-\x7e]{1,200}$/.test(key))
    throw new RangeError("an idempotency key is 1 to 200 visible characters");
  return key;
}

export function recordArg(value: unknown, name: string): Record<string, unknown> {
  if (!isRecord(value)) throw new TypeError(`${name} must be an object`);
  return value;
}

export function breakdownArg(value: unknown): BreakdownRequest | null {
  if (value === null) return null;
  const request = recordArg(value, "the breakdown request");
  return { taskId: textArg(request.taskId, "taskId"), title: textArg(request.title, "title") };
}

/** The three members a caller may pass, each of its own kind when present (null counts as absent). */
export function mainRequestArg(value: unknown): OpenMainRequest {
  const request = recordArg(value ?? {}, "the main-window request");
  const result: OpenMainRequest = {};
  if (request.view != null) {
    if (!isViewId(request.view)) throw new TypeError(`not a view: ${JSON.stringify(request.view)}`);
    result.view = request.view;
  }
  if (request.ask != null) result.ask = textArg(request.ask, "ask");
  if (request.plan != null) {
    if (typeof request.plan !== "boolean") throw new TypeError("plan must be true or false");
    result.plan = request.plan;
  }
  return result;
}

/** The request's three members, each of its own kind; the server judges the values. */
export function nowActionArg(value: unknown): NowActionRequest {
  const request = recordArg(value, "the now action");
  const result: NowActionRequest = {
    action: textArg(request.action, "action") as NowActionRequest["action"],
  };
  if (request.preset != null) result.preset = textArg(request.preset, "preset") as NowActionRequest["preset"];
  if (request.minutes != null) result.minutes = numberArg(request.minutes, "minutes");
  return result;
}

export function focusOutcomeArg(value: unknown): FocusOutcome {
  const outcome = FocusOutcome.safeParse(value);
  if (!outcome.success) throw new TypeError(`not a focus outcome: ${JSON.stringify(value)}`);
  return outcome.data;
}

/** Only an answer the reminder offers. */
export function ackActionArg(value: unknown, offered: readonly AckAction[]): AckAction {
  const action = AckAction.safeParse(value);
  if (!action.success || !offered.includes(action.data))
    throw new TypeError(`not an answer this reminder offers: ${JSON.stringify(value)}`);
  return action.data;
}
