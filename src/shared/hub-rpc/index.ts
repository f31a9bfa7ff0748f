// Calls from every window to the hub, and the hub's state to every window,
// over three shell events.
export { serveHub, type ServedHub } from "./serve";
export { hubClient, type HubClient } from "./client";
export { subscribeHubState } from "./subscribe";
export { RpcError, errorCode, isRpcErrorCode, rpcErrorCodes, type RpcErrorCode } from "./errors";
export {
  HUB_CALL,
  HUB_CALL_TIMEOUT_MS,
  HUB_REPLY,
  HUB_STATE,
  hubOperations,
  isHubOperation,
  type BreakdownRequest,
  type CaptureOutcome,
  type HubOperationName,
  type HubOperations,
  type OpenMainRequest,
  type RpcCall,
  type RpcReply,
  type WidgetsPatch,
} from "./protocol";
export type { HubState, MainRequest } from "./state";
export { notSavedReason, notSavedText } from "./failure";
