// The hub's live state: one pure reducer over connection changes, the hub's
// own results and the server's events. The time is always passed in.
export { initialLive } from "./initial";
export { reduceLive } from "./reduce";
export { actionsFor, openReminderAlert } from "./alert";
export { offlineFrom, widgetMode } from "./widget-mode";
export type { FocusQuestion, LiveAction, LiveAlert, LiveState } from "./types";
