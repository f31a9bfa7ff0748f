// The floating widgets as a user has them: enabled through the hub, each kind in
// each size in its own transparent window, both languages and themes over a
// desktop background (the gallery), dragged to a new place that survives a
// restart, and letting clicks through when asked to.
import { type ChildProcess, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import {
  type WidgetKind,
  type WidgetSize,
  widgetKinds,
  widgetLabel,
  widgetPixelSize,
  widgetSizes,
} from "../../../src/shared/widgets";
import { run } from "../../support/processes";
import {
  type Korvane,
  captureScreen,
  desktopAllows,
  eventually,
  galleryLocales,
  galleryRoot,
  galleryThemes,
  useKorvane,
  windowDepth,
  xdotool,
} from "../harness";

const compositor = "/usr/bin/xcompmgr";
const gap = 24;

// Two rows, each widget where its largest size fits: no size overlaps another widget.
const rows: WidgetKind[][] = [
  ["nownext", "today", "focus", "capture"],
  ["braindump", "checkin", "reminder"],
];
const places = new Map<WidgetKind, { x: number; y: number }>();
let y = gap;
for (const row of rows) {
  let x = gap;
  for (const kind of row) {
    places.set(kind, { x, y });
    x += widgetPixelSize(kind, "expanded").width + gap;
  }
  y += Math.max(...row.map((kind) => widgetPixelSize(kind, "expanded").height)) + gap;
}
const galleryArea = {
  width: Math.max(
    ...rows.map((row) => row.reduce((w, k) => w + widgetPixelSize(k, "expanded").width + gap, gap)),
  ),
  height: y,
};

const allWidgets = (size: WidgetSize) =>
  Object.fromEntries(widgetKinds.map((kind) => [kind, { enabled: true, size, layer: "top" }]));

const inToday = (hours: number) => {
  const at = new Date(Date.now() + hours * 3_600_000);
  // Late in the evening the "later" items would fall on tomorrow: keep them today.
  const endOfDay = new Date();
  endOfDay.setHours(23, 30, 0, 0);
  return new Date(Math.min(at.getTime(), endOfDay.getTime())).toISOString();
};

async function outerPosition(app: Korvane, label: string): Promise<{ x: number; y: number }> {
  return app.invoke("window.outer_position", { label });
}

/** The widget page of this label shows this size in this locale and theme. */
async function shows(app: Korvane, kind: WidgetKind, size: WidgetSize, locale: string, theme: string) {
  await app.switchTo(widgetLabel(kind));
  return eventually(`${kind} ${size} ${locale} ${theme}`, () =>
    app.executeAsync<boolean>(
      `const [locale, theme, selector, done] = arguments;
       const root = document.documentElement;
       if (root.lang !== locale || root.dataset.theme !== theme || !document.querySelector(selector)) return done(false);
       document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));`,
      locale,
      theme,
      kind === "nownext" ? `.widget.size-${size}` : `.wframe.size-${size}`,
    ),
  );
}

describe("widgets", () => {
  const korvane = useKorvane({ signedIn: true });
  let composited: ChildProcess | null = null;

  beforeAll(async () => {
    const { user, standIn } = korvane;
    await standIn.createTask(user, "Call the bank about the card", {
      scheduledAt: inToday(0.5),
      estimateMin: 20,
    });
    await standIn.createTask(user, "Pick up the dry cleaning", { scheduledAt: inToday(2) });
    await standIn.createTask(user, "Send the invoice", { scheduledAt: inToday(3) });
    // No time of its own: the task for now, which the focus widget offers to start.
    await standIn.createTask(user, "Reply to Dana's email", { estimateMin: 20 });
    await standIn.fireReminder(user, { message: "Water the plants", level: "normal" });
    // A compositor where one is installed (it paints the desktop grey), else a coloured desktop.
    await run("xsetroot", ["-solid", "#4a7fb0"]);
    if (fs.existsSync(compositor)) composited = spawn(compositor, [], { stdio: "ignore" });
    fs.mkdirSync(galleryRoot, { recursive: true });
  });

  afterAll(() => {
    composited?.kill();
  });

  test("every kind in every size, in both languages and themes, each in its own transparent window", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await eventually("the hub's live connection", async () => (await app.hubState()).live.connected);

    await app.hubCall("setWidgets", allWidgets("expanded"));
    for (const kind of widgetKinds) {
      const label = widgetLabel(kind);
      await app.waitShown(label);
      await app.invoke("window.set_position", { label, ...places.get(kind) });
      const window = (await app.x11Windows()).find((w) => w.label === label);
      expect(await windowDepth(window!.id), `${label} has an alpha channel`).toBe(32);
    }

    for (const locale of galleryLocales) {
      for (const theme of galleryThemes) {
        await app.switchTo("main");
        await app.hubCall("setLocale", locale);
        await app.hubCall("setAppearance", { theme });
        for (const size of widgetSizes) {
          await app.switchTo("main");
          await app.hubCall("setWidgets", allWidgets(size));
          for (const kind of widgetKinds) {
            // The window's size does not depend on the language or theme: checked once (not
            // under Weston, whose invisible frame borders the outer size counts).
            if (locale === "he" && theme === "light" && desktopAllows.placement) {
              const label = widgetLabel(kind);
              expect(await app.invoke("window.outer_size", { label })).toEqual(widgetPixelSize(kind, size));
            }
            await shows(app, kind, size, locale, theme);
          }
          await captureScreen(path.join(galleryRoot, `widgets-${size}-${locale}-${theme}.png`), galleryArea);
        }
      }
    }

    // Two more moments of the strip and the focus widget: the reminder answered (the
    // task's buttons), then a focus running on the task.
    const waiting = (await app.hubState()).live.nowNext?.openReminder;
    if (waiting) await app.hubCall("ack", waiting.id, "done");
    await eventually("the task's buttons", async () => {
      await app.switchTo(widgetLabel("nownext"));
      return app.execute<boolean>("return document.querySelector('button[title=\"Not now\"]') !== null;");
    });
    for (const kind of widgetKinds) await shows(app, kind, "expanded", "en", "dark");
    await captureScreen(path.join(galleryRoot, "widgets-expanded-task-en-dark.png"), galleryArea);
    await app.hubCall("nowAction", { action: "start_focus", minutes: 25 });
    await eventually("the focus countdown", async () => {
      await app.switchTo(widgetLabel("focus"));
      return app.execute<boolean>("return document.querySelector('.focus-running .ring') !== null;");
    });
    for (const kind of widgetKinds) await shows(app, kind, "expanded", "en", "dark");
    await captureScreen(path.join(galleryRoot, "widgets-expanded-focus-en-dark.png"), galleryArea);
  }, 300_000);

  test.skipIf(!desktopAllows.pointer)(
    "dragging a widget by its body moves it, and it stays there after a restart",
    async () => {
      const { app } = korvane;
      const label = widgetLabel("today");
      const start = await outerPosition(app, label);
      // The "left today" line, below the header: text, not a control.
      await xdotool("mousemove", String(start.x + 60), String(start.y + 44));
      await xdotool("mousedown", "1");
      const moved = await eventually("the window to follow the pointer", async () => {
        await xdotool("mousemove_relative", "--", "20", "12");
        const now = await outerPosition(app, label);
        return now.x - start.x >= 60 && now;
      });
      await xdotool("mouseup", "1");
      const end = await eventually("the window to stop", async () => {
        const a = await outerPosition(app, label);
        const b = await outerPosition(app, label);
        return a.x === b.x && a.y === b.y && a;
      });
      expect(end.x).toBeGreaterThanOrEqual(moved.x);

      const stateFile = path.join(
        korvane.home.env.XDG_CONFIG_HOME!,
        "com.zelto.korvane",
        ".window-state.json",
      );
      await eventually("the new place saved", () => {
        const saved = JSON.parse(fs.readFileSync(stateFile, "utf8")) as Record<
          string,
          { x: number; y: number }
        >;
        return saved[label]?.x === end.x && saved[label]?.y === end.y;
      });

      const again = await korvane.restart();
      await again.waitShown(label, 60_000);
      await again.switchTo("main");
      expect(
        await eventually("the widget back in place", async () => {
          const at = await outerPosition(again, label);
          return at.x === end.x && at.y === end.y && at;
        }),
      ).toEqual(end);
    },
    120_000,
  );

  test.skipIf(!desktopAllows.pointer)(
    "with click-through on, a click on a widget reaches the window beneath",
    async () => {
      const { app } = korvane;
      const label = widgetLabel("reminder");
      await app.switchTo("main");
      // Only this widget, so that no other lies over the spot.
      await app.hubCall(
        "setWidgets",
        Object.fromEntries(widgetKinds.map((kind) => [kind, { enabled: kind === "reminder" }])),
      );
      await eventually(
        "the other widgets gone",
        async () => (await app.shownLabels()).filter((l) => l.startsWith("widget")).join() === label,
      );
      await app.invoke("open_window", { label: "main" });
      await app.waitShown("main");
      const main = await outerPosition(app, "main");
      await app.invoke("window.set_position", { label, x: main.x + 200, y: main.y + 200 });
      const countPresses =
        "window.__presses = 0; addEventListener('mousedown', () => window.__presses++, true);";
      const presses = async (page: string) => {
        await app.switchTo(page);
        return app.execute<number>("return window.__presses;");
      };
      await app.execute(countPresses);
      await app.switchTo(label);
      await app.execute(countPresses);
      // The frame's background beside the reminder: no control there.
      const spot = [String(main.x + 200 + 8), String(main.y + 200 + 100)];

      await xdotool("mousemove", ...spot, "click", "1");
      await eventually("the press in the widget", async () => (await presses(label)) === 1);
      expect(await presses("main")).toBe(0);

      // The same switch the status-bar menu's "Clicks pass through the widget" turns.
      await app.invoke("window.set_ignore_cursor_events", { label, ignore: true });
      await xdotool("mousemove", ...spot, "click", "1");
      await eventually("the press beneath the widget", async () => (await presses("main")) === 1);
      expect(await presses(label)).toBe(1);
      await app.invoke("window.set_ignore_cursor_events", { label, ignore: false });
      await app.invoke("window.hide", { label: "main" });
    },
  );
});
