// The pages' way to the machine: the native commands, the shell's services
// with the time limits the pages rely on, and the hub's ports.

export { idleSeconds, openUrl, openWindow, quitApp, tokenStore } from "./commands";
export { connectTimeoutMs, exchangeLimitMs, fetchWithTimeouts, type HttpResponse } from "./fetch";
export { connectSocket, socketConnectTimeoutMs, type SocketHandle, type SocketHandlers } from "./socket";
export { showNotification } from "./notification";
export { hideWindow, moveSaveDelayMs, watchWindowMoves, zoomWindow } from "./windows";
export { platformPorts, type PlatformPorts, type WidgetWindows } from "./ports";
export {
  disable as disableAutostart,
  enable as enableAutostart,
  isEnabled as isAutostartEnabled,
} from "../../../shell/autostart";
