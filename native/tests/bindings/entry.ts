// Scenarios that drive the real page-side bindings against the real shell. The
// test names one in the query (`?scenario=http&server=...`); the page reports
// what it saw through the test's own command "report".

import { fetchWithTimeouts } from "../../../src/shared/platform/shell-bridge/fetch";
import { connectSocket } from "../../../src/shared/platform/shell-bridge/socket";
import * as app from "../../../src/shell/app";
import { invoke } from "../../../src/shell/core";
import { Menu } from "../../../src/shell/menu";
import { notify } from "../../../src/shell/notification";
import { createTrayIcon, getTrayIcon } from "../../../src/shell/tray";
import { type PhysicalPosition, createWindow, currentWindow, getWindow, onMoved } from "../../../src/shell/window";

const query = new URLSearchParams(location.search);

function report(kind: string, data: unknown): Promise<unknown> {
  return invoke("report", { kind, data });
}

async function failure(work: Promise<unknown>): Promise<string | null> {
  try {
    await work;
    return null;
  } catch (err) {
    return err instanceof Error ? err.message : String(err);
  }
}

const delay = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function http(): Promise<void> {
  const server = query.get("server")!;
  const reply = await fetchWithTimeouts(`${server}/teapot`, { method: "GET", headers: { "X-Test": "1" } });
  const stalled = new AbortController();
  const slow = await fetchWithTimeouts(`${server}/stall`, { method: "GET", headers: {}, signal: stalled.signal });
  setTimeout(() => stalled.abort(new Error("gave up")), 100);
  await report("http", {
    status: reply.status,
    ok: reply.ok,
    statusText: reply.statusText,
    url: reply.url,
    kinds: reply.headers.get("x-kind"),
    body: await reply.text(),
    aborted: await failure(slow.text()),
    refused: await failure(fetchWithTimeouts("ftp://127.0.0.1/", { method: "GET", headers: {} })),
  });
}

async function socket(): Promise<void> {
  const texts: string[] = [];
  let closes = 0;
  const open = await connectSocket(query.get("server")!, { Authorization: "Bearer device-token" }, {
    onText: (text) => {
      texts.push(text);
      if (text === "echo:hello") void open.close();
    },
    onClose: () => {
      closes += 1;
      void report("socket", { texts, closes });
    },
  });
  await open.send("hello");
}

async function windows(): Promise<void> {
  await currentWindow().show();
  const widget = await createWindow({
    label: "widget-focus",
    url: "index.html?kind=focus",
    width: 300,
    height: 250,
    decorations: false,
    transparent: true,
    shadow: false,
    skipTaskbar: true,
    resizable: false,
    focus: false,
    alwaysOnTop: true,
  });
  const found = await getWindow("widget-focus");
  const missing = await getWindow("widget-braindump");
  await widget.setSize({ width: 320, height: 230 });
  const size = await widget.outerSize();
  await widget.setPosition({ x: 40, y: 50 });
  const position = await widget.outerPosition();
  const monitor = await widget.currentMonitor();
  const moves: PhysicalPosition[] = [];
  const stop = await onMoved((moved) => moves.push(moved));
  await currentWindow().setPosition({ x: 300, y: 310 });
  for (let i = 0; i < 60 && !moves.some((m) => m.x === 300 && m.y === 310); i++) await delay(50);
  stop();
  const duplicate = await failure(createWindow({ label: "widget-focus", url: "index.html" }));
  const scale = await widget.scaleFactor();
  await widget.destroy();
  await report("windows", {
    found: found?.label ?? null,
    missing,
    size,
    position,
    monitor,
    scale,
    moves,
    duplicate,
    gone: await getWindow("widget-focus"),
  });
}

async function tray(): Promise<void> {
  const menu = await Menu.create(
    [
      { kind: "item", id: "open", text: "Open" },
      { kind: "check", id: "click-through", text: "Clicks pass through", checked: false },
      { kind: "separator" },
      { kind: "item", id: "quit", text: "Quit" },
    ],
    (item) => void report("chosen", item),
  );
  const icon = await app.getDefaultWindowIcon();
  await createTrayIcon({ id: "zelto-tray", menu, tooltip: "Korvane", icon });
  await menu.setChecked("click-through", true);
  await menu.setText("open", "Open Korvane");
  await report("tray", {
    menu: menu.id,
    found: (await getTrayIcon("zelto-tray"))?.id ?? null,
    duplicate: await failure(createTrayIcon({ id: "zelto-tray" })),
    name: await app.getName(),
    version: await app.getVersion(),
    identifier: await app.getIdentifier(),
    icon: icon && { width: icon.width, height: icon.height, bytes: atob(icon.rgba).length },
    notified: await failure(notify({ title: "Reminder", body: "Stretch" })),
  });
}

const scenarios: Record<string, () => Promise<void>> = { http, socket, windows, tray };
const scenario = scenarios[query.get("scenario") ?? ""];
if (scenario) {
  scenario().catch((err: unknown) => report("failed", err instanceof Error ? `${err.message}\n${err.stack}` : String(err)));
}
