// The three shell events between the hub and the other windows, their
// payloads, and the hub operations the other windows may call.

import type { NowActionRequest } from "../contracts";
import type { AckAction, FocusOutcome, Locale } from "../model";
import type { AppearancePrefs } from "../theme";
import type { ViewId } from "../views";
import type { WidgetsPatch } from "../widgets";
import type { RpcErrorCode } from "./errors";

/** Every window but the hub to the hub: `RpcCall`. */
export const HUB_CALL = "hub:call";
/** The hub to every window: `RpcReply`, matched by id. */
export const HUB_REPLY = "hub:reply";
/** The hub to every window: its whole state after every change. */
export const HUB_STATE = "hub:state";

/** A call fails with `network` when the hub has not answered by then. */
export const HUB_CALL_TIMEOUT_MS = 30_000;

export interface RpcCall {
  /** A random UUID made by the calling window. */
  id: string;
  method: string;
  args: unknown[];
}

export type RpcReply =
  { id: string; ok: true; result?: unknown } | { id: string; ok: false; error: RpcErrorCode };

/** What the hub serves over `hub:call`, and nothing else. */
export const hubOperations = [
  "getState",
  "nowAction",
  "endFocus",
  "setBreakdownRequest",
  "setLocale",
  "setAppearance",
  "setWidgets",
  "openMain",
  "ack",
  "capture",
  "paired",
  "unpair",
  "setOpacity",
] as const;

export type HubOperationName = (typeof hubOperations)[number];

const served: ReadonlySet<string> = new Set(hubOperations);

/** True for the served names only: inherited members such as "constructor" are not operations. */
export function isHubOperation(name: unknown): name is HubOperationName {
  return typeof name === "string" && served.has(name);
}

export interface BreakdownRequest {
  taskId: string;
  title: string;
}

/** What the main window is asked to show; the hub numbers the requests. */
export interface OpenMainRequest {
  view?: ViewId;
  ask?: string;
  plan?: boolean;
}

export type CaptureOutcome = { status: "sent"; reply: string } | { status: "queued" };

/** Per widget kind, the members of its settings to change. */
export type { WidgetsPatch };

/** The hub operations as the calling windows see them; `State` is the hub's state record. */
export interface HubOperations<State = unknown> {
  getState(): Promise<State>;
  nowAction(request: NowActionRequest): Promise<void>;
  endFocus(sessionId: string, outcome: FocusOutcome): Promise<void>;
  setBreakdownRequest(request: BreakdownRequest | null): Promise<void>;
  setLocale(locale: Locale): Promise<void>;
  setAppearance(prefs: Partial<AppearancePrefs>): Promise<void>;
  setWidgets(widgets: WidgetsPatch): Promise<void>;
  openMain(request: OpenMainRequest): Promise<void>;
  ack(reminderId: string, action: AckAction): Promise<void>;
  /** `key`: the idempotency key the text was already sent under, if any. */
  capture(text: string, key?: string): Promise<CaptureOutcome>;
  paired(): Promise<void>;
  unpair(): Promise<void>;
  setOpacity(opacity: number): Promise<void>;
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
