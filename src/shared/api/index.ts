export { ApiClient, longCallMs, type IssuedLinkCode, type RequestOptions } from "./client";
export { ApiError, NetworkError, UnreadableReply, refusedForGood } from "./errors";
export { ErrorEnvelope } from "./envelope";
export { allPages } from "./paging";
export { normaliseServerUrl, socketUrl } from "./server-url";
export { deadline, type Deadline } from "./deadline";
export type { FetchFn, FetchInit, FetchReply } from "./transport";
