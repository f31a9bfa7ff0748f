// @vitest-environment jsdom
// The service bindings send the operations of the service table in
// docs/architecture.md and turn the shell's answers into the page's types.
import { afterEach, describe, expect, it } from "vitest";
import * as app from "./app";
import * as autostart from "./autostart";
import * as http from "./http";
import * as notification from "./notification";
import { type FakeShell, installFakeShell } from "../testing/fake-shell";
import * as websocket from "./websocket";
import * as windows from "./window";
import { arrangePlacedWindows, saveWindowPositions } from "./window-state";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
});

const monitorAnswer = {
  name: "HDMI-1",
  position: { x: 1920, y: 0 },
  size: { width: 2560, height: 1440 },
  work_area: { position: { x: 1920, y: 32 }, size: { width: 2560, height: 1408 } },
  scale_factor: 2,
};
const monitor = {
  name: "HDMI-1",
  position: { x: 1920, y: 0 },
  size: { width: 2560, height: 1440 },
  workArea: { position: { x: 1920, y: 32 }, size: { width: 2560, height: 1408 } },
  scaleFactor: 2,
};
const widget = new windows.AppWindow("widget-today");

// call, operation, arguments sent, the shell's answer, what the call gives
const rows: [string, () => Promise<unknown>, string, Record<string, unknown>, unknown, unknown][] = [
  [
    "fetchHead",
    () =>
      http.fetchHead(7, {
        method: "POST",
        url: "http://h:1/x",
        headers: [
          ["A", "1"],
          ["A", "2"],
        ],
        body: "{}",
        connectTimeoutMs: 5000,
      }),
    "http.fetch",
    {
      rid: 7,
      method: "POST",
      url: "http://h:1/x",
      headers: [
        ["A", "1"],
        ["A", "2"],
      ],
      body: "{}",
      connect_timeout_ms: 5000,
    },
    { status: 404, status_text: "Not Found", headers: [["content-type", "text/plain"]], url: "http://h:1/y" },
    { status: 404, statusText: "Not Found", headers: [["content-type", "text/plain"]], url: "http://h:1/y" },
  ],
  [
    "fetchHead without a body",
    () => http.fetchHead(8, { method: "GET", url: "http://h:1/", headers: [] }),
    "http.fetch",
    { rid: 8, method: "GET", url: "http://h:1/", headers: [], body: null },
    { status: 200, status_text: "OK", headers: [], url: "http://h:1/" },
    { status: 200, statusText: "OK", headers: [], url: "http://h:1/" },
  ],
  ["readBody", () => http.readBody(7), "http.fetch_read_body", { rid: 7 }, "text", "text"],
  ["cancelFetch", () => http.cancelFetch(7), "http.fetch_cancel", { rid: 7 }, null, undefined],
  ["cancelBody", () => http.cancelBody(7), "http.fetch_cancel_body", { rid: 7 }, null, undefined],
  [
    "isPermissionGranted",
    () => notification.isPermissionGranted(),
    "notification.is_permission_granted",
    {},
    true,
    true,
  ],
  [
    "requestPermission",
    () => notification.requestPermission(),
    "notification.request_permission",
    {},
    "denied",
    "denied",
  ],
  [
    "notify",
    () => notification.notify({ title: "Reminder", body: "Call" }),
    "notification.notify",
    { title: "Reminder", body: "Call" },
    null,
    undefined,
  ],
  ["saveWindowPositions", () => saveWindowPositions(), "window_state.save", { flags: 2 }, null, undefined],
  [
    "arrangePlacedWindows",
    () => arrangePlacedWindows("rtl"),
    "window_state.arrange",
    { direction: "rtl" },
    null,
    undefined,
  ],
  ["autostart isEnabled", () => autostart.isEnabled(), "autostart.is_enabled", {}, false, false],
  ["autostart enable", () => autostart.enable(), "autostart.enable", {}, null, undefined],
  ["autostart disable", () => autostart.disable(), "autostart.disable", {}, null, undefined],
  ["app version", () => app.getVersion(), "app.version", {}, "0.1.0", "0.1.0"],
  [
    "app identifier",
    () => app.getIdentifier(),
    "app.identifier",
    {},
    "com.zelto.korvane",
    "com.zelto.korvane",
  ],
  [
    "app icon",
    () => app.getDefaultWindowIcon(),
    "app.default_window_icon",
    {},
    { width: 1, height: 1, rgba: "AAAA/w==" },
    { width: 1, height: 1, rgba: "AAAA/w==" },
  ],
  [
    "getWindow, present",
    () => windows.getWindow("alert").then((w) => w?.label),
    "window.exists",
    { label: "alert" },
    true,
    "alert",
  ],
  [
    "getWindow, absent",
    () => windows.getWindow("widget-focus"),
    "window.exists",
    { label: "widget-focus" },
    false,
    null,
  ],
  [
    "createWindow",
    () =>
      windows
        .createWindow({
          label: "widget-focus",
          url: "widget.html?kind=focus",
          width: 300,
          height: 250,
          skipTaskbar: true,
          alwaysOnTop: false,
          alwaysOnBottom: true,
        })
        .then((w) => w.label),
    "window.create",
    {
      label: "widget-focus",
      url: "widget.html?kind=focus",
      width: 300,
      height: 250,
      skip_taskbar: true,
      always_on_top: false,
      always_on_bottom: true,
    },
    null,
    "widget-focus",
  ],
  ["show", () => widget.show(), "window.show", { label: "widget-today" }, null, undefined],
  ["hide", () => widget.hide(), "window.hide", { label: "widget-today" }, null, undefined],
  ["setFocus", () => widget.setFocus(), "window.set_focus", { label: "widget-today" }, null, undefined],
  [
    "setPosition",
    () => widget.setPosition({ x: -10, y: 20 }),
    "window.set_position",
    { label: "widget-today", x: -10, y: 20 },
    null,
    undefined,
  ],
  [
    "setSize",
    () => widget.setSize({ width: 510, height: 165 }),
    "window.set_size",
    { label: "widget-today", width: 510, height: 165 },
    null,
    undefined,
  ],
  [
    "setAlwaysOnTop",
    () => widget.setAlwaysOnTop(true),
    "window.set_always_on_top",
    { label: "widget-today", on: true },
    null,
    undefined,
  ],
  [
    "setAlwaysOnBottom",
    () => widget.setAlwaysOnBottom(false),
    "window.set_always_on_bottom",
    { label: "widget-today", on: false },
    null,
    undefined,
  ],
  [
    "setIgnoreCursorEvents",
    () => widget.setIgnoreCursorEvents(true),
    "window.set_ignore_cursor_events",
    { label: "widget-today", ignore: true },
    null,
    undefined,
  ],
  [
    "setOpacity",
    () => widget.setOpacity(0.65),
    "window.set_opacity",
    { label: "widget-today", opacity: 0.65 },
    null,
    undefined,
  ],
  [
    "startDragging",
    () => widget.startDragging(),
    "window.start_dragging",
    { label: "widget-today" },
    null,
    undefined,
  ],
  ["destroy", () => widget.destroy(), "window.destroy", { label: "widget-today" }, null, undefined],
  [
    "outerPosition",
    () => widget.outerPosition(),
    "window.outer_position",
    { label: "widget-today" },
    { x: 5, y: 6 },
    { x: 5, y: 6 },
  ],
  [
    "outerSize",
    () => widget.outerSize(),
    "window.outer_size",
    { label: "widget-today" },
    { width: 600, height: 220 },
    { width: 600, height: 220 },
  ],
  ["scaleFactor", () => widget.scaleFactor(), "window.scale_factor", { label: "widget-today" }, 1.5, 1.5],
  [
    "currentMonitor",
    () => widget.currentMonitor(),
    "window.current_monitor",
    { label: "widget-today" },
    monitorAnswer,
    monitor,
  ],
  [
    "currentMonitor, none",
    () => widget.currentMonitor(),
    "window.current_monitor",
    { label: "widget-today" },
    null,
    null,
  ],
  [
    "primaryMonitor",
    () => widget.primaryMonitor(),
    "window.primary_monitor",
    { label: "widget-today" },
    monitorAnswer,
    monitor,
  ],
  [
    "monitorFromPoint",
    () => windows.monitorFromPoint(2000, -1),
    "window.monitor_from_point",
    { x: 2000, y: -1 },
    monitorAnswer,
    monitor,
  ],
  [
    "cursorPosition",
    () => windows.cursorPosition(),
    "window.cursor_position",
    {},
    { x: 1, y: 2 },
    { x: 1, y: 2 },
  ],
];

describe("service operations", () => {
  it.each(rows)("%s", async (_, call, cmd, args, answer, result) => {
    shell = installFakeShell({ answer: () => answer });
    await expect(call()).resolves.toEqual(result);
    expect(shell.calls.map(({ cmd, args }) => ({ cmd, args }))).toEqual([{ cmd, args }]);
  });

  it("fails with the shell's error text", async () => {
    shell = installFakeShell({
      answer: () => {
        throw new Error('a window with the label "widget" exists already');
      },
    });
    await expect(windows.createWindow({ label: "widget", url: "widget.html?kind=nownext" })).rejects.toThrow(
      'a window with the label "widget" exists already',
    );
  });
});

describe("streams to the page", () => {
  it("delivers a socket's messages to its page until released", async () => {
    shell = installFakeShell({ answer: (cmd) => (cmd === "websocket.connect" ? 41 : null) });
    const got: websocket.SocketMessage[] = [];
    const socket = await websocket.connectWebSocket(
      "ws://h:1/api/v1/ws",
      [["Authorization", "Bearer t"]],
      (m) => got.push(m),
    );
    const connect = shell.calls[0]!;
    expect(connect.cmd).toBe("websocket.connect");
    expect(connect.args).toMatchObject({
      url: "ws://h:1/api/v1/ws",
      headers: [["Authorization", "Bearer t"]],
    });
    const id = connect.args.callback_id as number;

    shell.deliver({ kind: "callback", id, payload: { type: "Text", data: "hello" } });
    await socket.send("ping");
    await socket.close();
    socket.release();
    shell.deliver({ kind: "callback", id, payload: { type: "Close", data: { code: 1000, reason: "" } } });

    expect(got).toEqual([{ type: "Text", data: "hello" }]);
    expect(shell.calls.slice(1).map(({ cmd, args }) => ({ cmd, args }))).toEqual([
      { cmd: "websocket.send", args: { id: 41, text: "ping" } },
      { cmd: "websocket.close", args: { id: 41, code: 1000 } },
    ]);
  });

  it("a refused socket leaves no callback behind", async () => {
    shell = installFakeShell({
      answer: () => {
        throw new Error("connection refused");
      },
    });
    const got: unknown[] = [];
    await expect(websocket.connectWebSocket("ws://h:1/", [], (m) => got.push(m))).rejects.toThrow(
      "connection refused",
    );
    shell.deliver({
      kind: "callback",
      id: shell.calls[0]!.args.callback_id as number,
      payload: { type: "Text", data: "x" },
    });
    expect(got).toEqual([]);
  });

  it.each([
    { name: "moved", follow: windows.onMoved, first: { x: 10, y: 20 }, later: { x: 11, y: 20 } },
    { name: "composited", follow: windows.onCompositedChanged, first: false, later: true },
  ] as const)(
    "delivers the window service's $name answers until stopped",
    async ({ name, follow, first, later }) => {
      shell = installFakeShell({ label: "widget", answer: () => null });
      const heard: unknown[] = [];
      const stop = await (follow as (h: (v: unknown) => void) => Promise<() => void>)((v) => heard.push(v));
      const id = shell.calls[0]!.args.callback_id as number;
      expect(shell.calls[0]!.cmd).toBe(`window.listen_${name}`);
      shell.deliver({ kind: "callback", id, payload: first });
      stop();
      shell.deliver({ kind: "callback", id, payload: later });
      expect(heard).toEqual([first]);
      expect(shell.calls[1]).toMatchObject({ cmd: `window.unlisten_${name}`, args: { callback_id: id } });
    },
  );
});
