// The peer's stand-in of the native shell, run by Chromium before each page's own scripts
// (the static server puts it first in every page's head). It defines `window.__KORVANE__` and
// the `korvane` message handler as the shell's start-up script does, so the same built pages run
// in both programs and render the same screens.
//
// Events travel between the peer's windows over a BroadcastChannel and reach each page through
// `deliver`, as the shell's do. Every other call gets the answer of a signed-out client with no
// stored token: the state the bench measures Korvane in.
import type { ChannelMessage } from "../../src/shell/core";
import { korvaneInternals } from "../../src/testing/fake-shell";

/** The window label the shell would give this page. */
export function labelOf(location: { pathname: string; search: string }): string {
  const page = location.pathname.replace(/^\//, "").replace(/\.html$/, "");
  if (page === "" || page === "index") return "main";
  if (page !== "widget") return page;
  const kind = new URLSearchParams(location.search).get("kind") ?? "nownext";
  return kind === "nownext" ? "widget" : `widget-${kind}`;
}

/** Put in by the bundler: the version Korvane's shell answers. */
declare const KORVANE_PEER_VERSION: string;

type Answer = (args: Record<string, unknown>) => unknown;

/** The signed-out client's answers; what is not here answers null, as the shell's setters do. */
export const fixedAnswers: Record<string, Answer> = {
  token_get: () => null,
  idle_seconds: () => 0,
  "app.name": () => "Korvane",
  "app.version": () => KORVANE_PEER_VERSION,
  "app.identifier": () => "com.zelto.korvane",
  "app.default_window_icon": () => null,
  "autostart.is_enabled": () => false,
  "notification.is_permission_granted": () => true,
  "notification.request_permission": () => "granted",
  "tray.get_by_id": () => false,
  "menu.new": () => 1,
  "window.exists": () => true,
  "window.is_visible": () => true,
  "window.scale_factor": () => window.devicePixelRatio,
  "window.inner_size": () => ({ width: window.innerWidth, height: window.innerHeight }),
  "window.outer_size": () => ({ width: window.outerWidth, height: window.outerHeight }),
  "window.inner_position": () => ({ x: window.screenX, y: window.screenY }),
  "window.outer_position": () => ({ x: window.screenX, y: window.screenY }),
  "window.cursor_position": () => ({ x: 0, y: 0 }),
  "window.monitor_from_point": () => null,
  "http.fetch": () => {
    throw new Error("network unreachable");
  },
  "websocket.connect": () => {
    throw new Error("network unreachable");
  },
};

interface BusMessage {
  event: string;
  payload: unknown;
  target: string | null;
}

function install(): void {
  const label = labelOf(window.location);
  const key = "peer";
  const internals = korvaneInternals(label, key);
  const listening = new Set<string>();
  const bus = new BroadcastChannel("korvane-peer");

  // The shell delivers an event to every listening view, the sender included.
  const deliver = ({ event, payload, target }: BusMessage) => {
    if (listening.has(event)) internals.deliver({ kind: "event", event, payload, target });
  };
  bus.onmessage = (e: MessageEvent<BusMessage>) => deliver(e.data);
  const send = (message: BusMessage) => {
    bus.postMessage(message);
    queueMicrotask(() => deliver(message));
  };

  const events: Record<string, Answer> = {
    "event.listen": (args) => void listening.add(String(args.event)),
    "event.unlisten": (args) => void listening.delete(String(args.event)),
    "event.emit": (args) => send({ event: String(args.event), payload: args.payload ?? null, target: null }),
    "event.emit_to": (args) =>
      send({ event: String(args.event), payload: args.payload ?? null, target: String(args.target) }),
  };

  const handler = {
    async postMessage(message: ChannelMessage): Promise<unknown> {
      if (message.key !== key) throw new Error("invalid key");
      const answer = events[message.cmd] ?? fixedAnswers[message.cmd];
      return (await answer?.(message.args)) ?? null;
    },
  };
  Object.defineProperty(window, "__KORVANE__", { value: internals });
  Object.defineProperty(window, "webkit", { value: { messageHandlers: { korvane: handler } } });
}

if (typeof window !== "undefined" && typeof BroadcastChannel !== "undefined") install();
