import { reportHandlerError } from "../../shell/core";
import { emit, listen } from "../../shell/event";
import { errorCode } from "./errors";
import {
  HUB_CALL,
  HUB_REPLY,
  HUB_STATE,
  type HubOperationName,
  type RpcReply,
  isHubOperation,
  isRecord,
} from "./protocol";

/**
 * What `serveHub` needs of the hub store: its change feed and the served
 * operations. Arguments arrive as JSON from other windows, so the operations'
 * own parameter types are not checked here.
 */
export type ServedHub<State> = {
  subscribe(listener: (state: State) => void): () => void;
} & Record<HubOperationName, (...args: never[]) => unknown>;

/**
 * Broadcasts every change of the hub as `hub:state` and answers `hub:call`.
 * Resolves once calls are heard, with the function that stops both.
 */
export async function serveHub<State>(hub: ServedHub<State>): Promise<() => void> {
  // Not awaited, so broadcasts leave in the order of the changes.
  const stopBroadcasts = hub.subscribe((state) => void emit(HUB_STATE, state).catch(reportHandlerError));
  try {
    const stopCalls = await listen(HUB_CALL, (event) => void answer(hub, event.payload));
    return () => {
      stopBroadcasts();
      stopCalls();
    };
  } catch (err) {
    stopBroadcasts();
    throw err;
  }
}

// Calls are not queued: each runs at once, and replies leave as operations finish.
async function answer<State>(hub: ServedHub<State>, payload: unknown): Promise<void> {
  const reply = await replyFor(hub, payload);
  await emit(HUB_REPLY, reply).catch(reportHandlerError);
}

/**
 * A call without a text id runs nothing but is still answered, under the id it
 * gave (null when none), so a caller that made it hears of it at once.
 */
function replyFor<State>(hub: ServedHub<State>, payload: unknown): Promise<RpcReply> | RpcReply {
  const id = isRecord(payload) ? payload.id : undefined;
  if (!isRecord(payload) || typeof id !== "string") {
    return { id: (id ?? null) as string, ok: false, error: "error" };
  }
  return run(hub, id, payload.method, payload.args);
}

async function run<State>(
  hub: ServedHub<State>,
  id: string,
  method: unknown,
  args: unknown,
): Promise<RpcReply> {
  // Only the served names run: internals (`set`, `stop`), the menu's own
  // operations and inherited members are refused without touching the hub.
  const operation = isHubOperation(method) ? (hub[method] as unknown) : undefined;
  if (typeof operation !== "function" || !Array.isArray(args)) return { id, ok: false, error: "error" };
  try {
    const result: unknown = await operation.apply(hub, args);
    return result === undefined ? { id, ok: true } : { id, ok: true, result };
  } catch (err) {
    return { id, ok: false, error: errorCode(err) };
  }
}
