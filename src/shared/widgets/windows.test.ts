// @vitest-environment jsdom
// The widget window passes, against a shell that keeps a set of windows.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChannelMessage } from "../../shell/core";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { switchLocale } from "../strings";
import {
  type WidgetsConfig,
  applyWidgets,
  parseWidgets,
  setWidgetsClickThrough,
  syncWidgets,
  widgetCreateTimeoutMs,
} from ".";

let shell: FakeShell | null = null;
let windows: Set<string>;
/** Window operations in order, as "operation label [details]". */
let log: string[];
/** Makes one operation fail or wait: return a promise to hold it, throw to refuse it. */
let intercept: (cmd: string, args: Record<string, unknown>) => void | Promise<void>;

function describeCall({ cmd, args }: ChannelMessage): string {
  const { label, ...rest } = args;
  const details = Object.entries(rest)
    .filter(
      ([key]) =>
        cmd !== "window.create" ||
        ![
          "url",
          "title",
          "decorations",
          "transparent",
          "corner_radius",
          "shadow",
          "skip_taskbar",
          "resizable",
          "focus",
          "visible",
          "direction",
        ].includes(key),
    )
    .map(([key, value]) => `${key}=${String(value)}`)
    .join(" ");
  const what = label === undefined ? cmd : `${cmd.replace(/^window\./, "")} ${String(label)}`;
  return `${what}${details ? ` ${details}` : ""}`;
}

beforeEach(() => {
  windows = new Set();
  log = [];
  intercept = () => undefined;
  shell = installFakeShell({
    label: "hub",
    answer: async (cmd, args) => {
      const label = String(args.label);
      if (cmd !== "window.exists") log.push(describeCall({ key: "", cmd, args }));
      await intercept(cmd, args);
      switch (cmd) {
        case "window.exists":
          return windows.has(label);
        case "window.create":
          if (windows.has(label)) throw new Error(`the label ${label} is taken`);
          windows.add(label);
          return null;
        case "window.destroy":
          windows.delete(label);
          return null;
        default:
          return null;
      }
    },
  });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const config = (json: object): WidgetsConfig => parseWidgets(JSON.stringify(json));

describe("applyWidgets", () => {
  it("creates the enabled widgets with the window options, and leaves the rest alone", async () => {
    await applyWidgets(config({ today: { enabled: true } }));
    expect(log).toEqual([
      "create widget width=340 height=110 always_on_top=true always_on_bottom=false",
      "create widget-today width=300 height=230 always_on_top=false always_on_bottom=true",
      "window_state.arrange direction=rtl",
    ]);
    const create = shell!.calls.find((c) => c.cmd === "window.create" && c.args.label === "widget-today")!;
    expect(create.args).toEqual({
      label: "widget-today",
      url: "widget.html?kind=today",
      title: "widget-today",
      width: 300,
      height: 230,
      decorations: false,
      transparent: true,
      // The theme's widget radius, on which the page draws its border.
      corner_radius: 24,
      shadow: false,
      skip_taskbar: true,
      resizable: false,
      focus: false,
      visible: true,
      always_on_top: false,
      always_on_bottom: true,
      // The hub page's locale (Hebrew at the start): a new widget goes to the left.
      direction: "rtl",
    });
  });

  it("moves an existing window from top to desktop: size, bottom, top, show, in that order; then the widgets the shell placed stack again", async () => {
    windows.add("widget-reminder");
    await applyWidgets(
      config({
        nownext: { enabled: false },
        reminder: { enabled: true, size: "expanded", layer: "desktop" },
      }),
    );
    expect(log).toEqual([
      "set_size widget-reminder width=360 height=230",
      "set_always_on_bottom widget-reminder on=true",
      "set_always_on_top widget-reminder on=false",
      "show widget-reminder",
      // Along the end edge of the page's reading direction: a widget that grew covers none below it.
      "window_state.arrange direction=rtl",
    ]);
  });

  it("stacks along the end edge of the page's language", async () => {
    switchLocale("en");
    try {
      await applyWidgets(config({ nownext: { enabled: false } }));
    } finally {
      switchLocale("he");
    }
    expect(log).toEqual(["window_state.arrange direction=ltr"]);
  });

  it("destroys the window of a disabled kind, and a later enable creates a new one at the size configured then", async () => {
    windows.add("widget");
    await syncWidgets(config({ nownext: { enabled: false } }));
    await syncWidgets(config({ nownext: { enabled: true, size: "compact" } }));
    expect(log).toEqual([
      "destroy widget",
      "window_state.arrange direction=rtl",
      "create widget width=300 height=84 always_on_top=true always_on_bottom=false",
      "window_state.arrange direction=rtl",
    ]);
  });

  it("ends the pass at the first failure: the kinds after it stay as they were", async () => {
    windows.add("widget-capture");
    intercept = (cmd, args) => {
      if (cmd === "window.create" && args.label === "widget-focus") throw new Error("no display");
    };
    const everything = config({
      today: { enabled: true },
      focus: { enabled: true },
      capture: { enabled: false },
      reminder: { enabled: true },
    });
    await expect(applyWidgets(everything)).rejects.toThrow("no display");
    expect(log.map((l) => l.split(" ").slice(0, 2).join(" "))).toEqual([
      "create widget",
      "create widget-today",
      "create widget-focus",
    ]);
    expect(windows).toEqual(new Set(["widget", "widget-today", "widget-capture"]));
  });
});

describe("syncWidgets", () => {
  it("a failed pass reaches only the console, and the next call makes a full pass again", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    intercept = (cmd) => {
      if (cmd === "window.create") throw new Error("no display");
    };
    await expect(syncWidgets(config({}))).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith(
      "widgets not synced",
      expect.objectContaining({ message: "no display" }),
    );
    intercept = () => undefined;
    await syncWidgets(config({}));
    expect(windows).toEqual(new Set(["widget"]));
  });

  it("two quick changes: the second pass starts after the first has ended, and the windows end in the second configuration", async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    intercept = (cmd, args) => (cmd === "window.create" && args.label === "widget" ? held : undefined);
    const first = syncWidgets(config({ today: { enabled: true } }));
    const second = syncWidgets(
      config({
        nownext: { enabled: false },
        today: { enabled: true },
        focus: { enabled: true, size: "compact" },
      }),
    );
    await vi.waitFor(() =>
      expect(log).toEqual(["create widget width=340 height=110 always_on_top=true always_on_bottom=false"]),
    );
    release();
    await Promise.all([first, second]);
    expect(log).toEqual([
      "create widget width=340 height=110 always_on_top=true always_on_bottom=false",
      "create widget-today width=300 height=230 always_on_top=false always_on_bottom=true",
      "window_state.arrange direction=rtl",
      "destroy widget",
      "set_size widget-today width=300 height=230",
      "set_always_on_bottom widget-today on=true",
      "set_always_on_top widget-today on=false",
      "show widget-today",
      "create widget-focus width=250 height=120 always_on_top=false always_on_bottom=true",
      "window_state.arrange direction=rtl",
    ]);
    expect(windows).toEqual(new Set(["widget-today", "widget-focus"]));
  });
});

describe("a shell that does not answer a creation", () => {
  it("gives up on it, logs the failure, and lets the next pass run", async () => {
    vi.useFakeTimers();
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    intercept = (cmd, args) =>
      cmd === "window.create" && args.label === "widget" ? new Promise<void>(() => undefined) : undefined;
    const stuck = syncWidgets(config({ today: { enabled: true } }));
    const next = syncWidgets(config({ nownext: { enabled: false }, today: { enabled: true } }));
    await vi.advanceTimersByTimeAsync(widgetCreateTimeoutMs - 1);
    expect(error).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await stuck;
    expect(error).toHaveBeenCalledWith(
      "widgets not synced",
      expect.objectContaining({ message: expect.stringContaining("window widget not created") }),
    );
    await next;
    expect(log.slice(-2)).toEqual([
      "create widget-today width=300 height=230 always_on_top=false always_on_bottom=true",
      "window_state.arrange direction=rtl",
    ]);
  });
});

describe("setWidgetsClickThrough", () => {
  it("switches only the windows that exist now, in kind order", async () => {
    windows.add("widget-reminder").add("widget");
    await setWidgetsClickThrough(true);
    expect(log).toEqual([
      "set_ignore_cursor_events widget ignore=true",
      "set_ignore_cursor_events widget-reminder ignore=true",
    ]);
  });

  it("the first failure fails the call", async () => {
    windows.add("widget").add("widget-today");
    intercept = (cmd, args) => {
      if (cmd === "window.set_ignore_cursor_events" && args.label === "widget")
        throw new Error("window not found: widget");
    };
    await expect(setWidgetsClickThrough(false)).rejects.toThrow("window not found: widget");
    expect(log).toEqual(["set_ignore_cursor_events widget ignore=false"]);
  });
});
