import { emit, listen } from "../../shell/event";
import { RpcError, isRpcErrorCode } from "./errors";
import {
  HUB_CALL,
  HUB_CALL_TIMEOUT_MS,
  HUB_REPLY,
  type HubOperations,
  hubOperations,
  isRecord,
} from "./protocol";

/** A window's way to the hub: every operation by name, and the generic `call`. */
export type HubClient<State = unknown> = HubOperations<State> & {
  call<T = unknown>(method: string, args?: readonly unknown[]): Promise<T>;
};

interface Waiting {
  resolve(result: unknown): void;
  reject(err: unknown): void;
  timer: ReturnType<typeof setTimeout>;
}

// One reply listener and one table of waiting calls per page, shared by its clients.
const waiting = new Map<string, Waiting>();
let replyListener: Promise<void> | null = null;

function listenForReplies(): Promise<void> {
  replyListener ??= listen(HUB_REPLY, (event) => settle(event.payload)).then(
    () => undefined,
    (err: unknown) => {
      // Refused: the next call asks again.
      replyListener = null;
      throw err;
    },
  );
  return replyListener;
}

/** Takes the call out of the table; false when it was already settled. */
function forget(id: string): Waiting | undefined {
  const entry = waiting.get(id);
  if (!entry) return undefined;
  waiting.delete(id);
  clearTimeout(entry.timer);
  return entry;
}

// Replies to other windows' calls, and late ones, find no entry.
function settle(payload: unknown): void {
  if (!isRecord(payload) || typeof payload.id !== "string") return;
  const entry = forget(payload.id);
  if (!entry) return;
  if (payload.ok === true) entry.resolve(payload.result);
  else entry.reject(new RpcError(isRpcErrorCode(payload.error) ? payload.error : "error"));
}

async function call<T>(method: string, args: readonly unknown[] = []): Promise<T> {
  // A reply can come back before the emit is even answered: the listener must be live first.
  await listenForReplies();
  const id = crypto.randomUUID();
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => {
      if (forget(id)) reject(new RpcError("network"));
    }, HUB_CALL_TIMEOUT_MS);
    waiting.set(id, { resolve: resolve as (result: unknown) => void, reject, timer });
    emit(HUB_CALL, { id, method, args: [...args] }).catch((err: unknown) => {
      if (forget(id)) reject(err);
    });
  });
}

/** This window's client; clients of one page share its reply listener. */
export function hubClient<State = unknown>(): HubClient<State> {
  // Registered now, so that the first call does not wait for it; a refusal is retried by that call.
  listenForReplies().catch(() => undefined);
  const operations = Object.fromEntries(
    hubOperations.map((name) => [name, (...args: unknown[]) => call(name, args)]),
  );
  return { ...operations, call } as HubClient<State>;
}
