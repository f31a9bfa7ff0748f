// @vitest-environment jsdom
// The hub page's start-up against a stand-in shell: its order, and what a
// first start without a token leaves behind.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import type { HubStore } from "./hub-store";

let shell: FakeShell;
let failTray = false;
/** Holds the tray's menu back until it is released. */
let trayHeld: Promise<void> | null = null;
let store: HubStore | null = null;
// Fresh modules for every start, as a page load has: no listener or subscription carries over.
let bootHub: typeof import("./boot").bootHub;
let currentLocale: () => string;
let widgetPassesEnded: () => Promise<void>;

beforeEach(async () => {
  vi.resetModules();
  ({ bootHub } = await import("./boot"));
  ({ currentLocale } = await import("../../shared/strings"));
  ({ widgetPassesEnded } = await import("../../shared/widgets"));
  localStorage.clear();
  failTray = false;
  trayHeld = null;
  shell = installFakeShell({
    label: "hub",
    before: ({ cmd }) => (cmd === "menu.new" ? (trayHeld ?? undefined) : undefined),
    answer: (cmd) => {
      switch (cmd) {
        case "token_get":
        case "app.default_window_icon":
          return null;
        case "window.exists":
          return false;
        case "menu.new":
          if (failTray) throw new Error("no status notifier host");
          return 1;
        default:
          return null;
      }
    },
  });
});

afterEach(async () => {
  store?.stop();
  store = null;
  // A change of language starts a widget pass that nobody awaits: it ends while the shell is still here.
  await widgetPassesEnded();
  shell.uninstall();
  vi.restoreAllMocks();
});

/** The first call of each kind that tells the start-up's steps apart. */
function steps(): string[] {
  const marks: Record<string, string> = {
    "event.listen": "serve",
    "tray.new": "tray",
    "window.create": "widgets",
    token_get: "init",
    open_window: "open main",
  };
  const seen: string[] = [];
  for (const { cmd } of shell.calls) {
    const step = marks[cmd];
    if (step && !seen.includes(step)) seen.push(step);
  }
  return seen;
}

describe("bootHub", () => {
  it("first start without a token: serves, builds the tray, shows the widgets, then opens the main window", async () => {
    store = await bootHub();
    expect(steps()).toEqual(["serve", "tray", "widgets", "init", "open main"]);
    expect(shell.calls.at(-1)).toMatchObject({ cmd: "open_window", args: { label: "main" } });
    expect(store.snapshot()).toMatchObject({ paired: false, serverUrl: null });
    expect(shell.calls.some((c) => c.cmd === "websocket.connect")).toBe(false);
  });

  it.each([
    ["nothing stored: the system's language", null, "en"],
    ["a stored text that is not a locale is replaced", "klingon", "en"],
    ["a stored choice is kept", "he", "he"],
  ])("locale, %s", async (_, stored, locale) => {
    vi.spyOn(navigator, "language", "get").mockReturnValue("en-US");
    if (stored) localStorage.setItem("locale", stored);
    store = await bootHub();
    expect(localStorage.getItem("locale")).toBe(locale);
    expect(store.snapshot().locale).toBe(locale);
    expect(currentLocale()).toBe(locale);
    expect(document.documentElement.lang).toBe(locale);
  });

  it("the page's texts follow the state's locale before it is broadcast", async () => {
    store = await bootHub();
    const seen: string[] = [];
    store.subscribe(() => seen.push(currentLocale()));
    store.adoptLocale(store.snapshot().locale === "he" ? "en" : "he");
    expect(seen).toEqual([store.snapshot().locale]);
  });

  it("the web engine's language follows the locale: at start and once per change", async () => {
    localStorage.setItem("locale", "he");
    store = await bootHub();
    const languages = () => shell.calls.filter((c) => c.cmd === "webview.set_language").map((c) => c.args);
    expect(languages()).toEqual([{ language: "he-IL" }]);
    store.adoptLocale("en");
    store.adoptLocale("en");
    store.adoptLocale("he");
    expect(languages()).toEqual([{ language: "he-IL" }, { language: "en-GB" }, { language: "he-IL" }]);
  });

  it("a slow tray holds back neither the widgets, nor the session, nor the main window; it still follows the state", async () => {
    let release = (): void => undefined;
    trayHeld = new Promise<void>((resolve) => {
      release = resolve;
    });
    const booted = bootHub();
    await vi.waitFor(() => expect(shell.calls.some((c) => c.cmd === "open_window")).toBe(true));
    expect(steps()).toEqual(["serve", "widgets", "init", "open main"]);
    release();
    store = await booted;
    expect(steps()).toEqual(["serve", "widgets", "init", "open main", "tray"]);
    const before = shell.calls.length;
    store.adoptLocale(store.snapshot().locale === "he" ? "en" : "he");
    await vi.waitFor(() =>
      expect(shell.calls.slice(before).some((c) => c.cmd === "menu.set_text")).toBe(true),
    );
  });

  it("goes on without a tray when it cannot be built", async () => {
    failTray = true;
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    store = await bootHub();
    expect(error).toHaveBeenCalledWith("tray not created", expect.any(Error));
    expect(steps()).toEqual(["serve", "widgets", "init", "open main"]);
  });
});
