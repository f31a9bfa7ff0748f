// The floating widgets as a user has them: enabled through the hub, each kind in
// each size in its own transparent window, both languages and themes over a
// desktop background, with a compositing manager and without one (the gallery),
// dragged to a new place that survives a restart, letting clicks through when
// asked to, and never keeping anything of what they showed before.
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
import { en } from "../../../src/shared/strings/en";
import { run } from "../../support/processes";
import type { SignedUpUser } from "../harness/stand-in";
import {
  Compositor,
  type Korvane,
  type ScreenArea,
  captureArea,
  captureScreen,
  compositorProgram,
  desktopAllows,
  differingPixels,
  eventually,
  overlap,
  type AccessibilityFinding,
  accessibilityFindings,
  describeFindings,
  galleryLocales,
  galleryRoot,
  galleryThemes,
  sleep,
  testDesktop,
  useKorvane,
  windowArea,
  windowDepth,
  within,
  workAreaOf,
  xdotool,
} from "../harness";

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

/** The widgets of `kinds` on top, each in the size `sizeOf` gives it; the others off. */
const onlyWidgets = (kinds: readonly WidgetKind[], sizeOf: (kind: WidgetKind) => WidgetSize) =>
  Object.fromEntries(
    widgetKinds.map((kind) => [kind, { enabled: kinds.includes(kind), size: sizeOf(kind), layer: "top" }]),
  );
const allWidgets = (size: WidgetSize) => onlyWidgets(widgetKinds, () => size);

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

/** Every widget page has heard whether a compositing manager draws the screen, and shows it. */
async function followCompositor(app: Korvane, composited: boolean) {
  const labels = (await app.shownLabels()).filter((label) => label.startsWith("widget"));
  for (const label of labels) {
    await app.switchTo(label);
    await eventually(`${label} ${composited ? "with" : "without"} a compositor`, () =>
      app.execute<boolean>(
        "return document.documentElement.dataset.composited === arguments[0];",
        String(composited),
      ),
    );
  }
}

// The open reminder's message is the strip's title in the gallery: an English one, then a Hebrew
// one, each two lines long in the expanded strip.
const englishAlert = "Water the plants on the balcony before the trip to Lisbon";
const hebrewAlert = "להשקות את העציצים במרפסת ולהעביר את הבזיליקום לצל לפני הנסיעה לליסבון";

/** The saved window positions of the program's home. */
const stateFileOf = (korvane: { home: { env: NodeJS.ProcessEnv } }) =>
  path.join(korvane.home.env.XDG_CONFIG_HOME!, "com.zelto.korvane", ".window-state.json");

// Weston composites every window itself; on the X server a compositing manager comes and goes.
const alwaysComposited = testDesktop === "weston";
const haveCompositor = !alwaysComposited && fs.existsSync(compositorProgram);

describe("widgets", () => {
  const korvane = useKorvane({ signedIn: true });
  let compositor: Compositor | null = null;

  beforeAll(async () => {
    const { user, standIn } = korvane;
    await standIn.createTask(user, "Call the bank about the card before the trip to Lisbon", {
      scheduledAt: inToday(0.5),
      estimateMin: 20,
    });
    await standIn.createTask(user, "Pick up the dry cleaning", { scheduledAt: inToday(2) });
    await standIn.createTask(user, "Send the invoice", { scheduledAt: inToday(3) });
    // No time of its own: the task for now, which the focus widget offers to start. Its title, like
    // the reminders' messages, takes two lines in the expanded strip, whose letters stay whole at both edges.
    await standIn.createTask(user, "Reply to Dana's email about the weekend and the trip to Lisbon", {
      estimateMin: 20,
    });
    await standIn.fireReminder(user, { message: englishAlert, level: "normal" });
    // A coloured desktop (a compositing manager paints its own grey one).
    await run("xsetroot", ["-solid", "#4a7fb0"]);
    fs.mkdirSync(galleryRoot, { recursive: true });
  });

  afterAll(async () => {
    await compositor?.stop();
  });

  const startCompositor = async () => {
    compositor = Compositor.start();
    await followCompositor(korvane.app, true);
  };
  const stopCompositor = async () => {
    await compositor?.stop();
    compositor = null;
    await followCompositor(korvane.app, false);
  };

  // Each picture with a compositing manager (the widgets see-through) and without one (opaque).
  const desktops = alwaysComposited
    ? [{ startsCompositor: false, prefix: "widgets" }]
    : [
        ...(haveCompositor ? [{ startsCompositor: true, prefix: "widgets" }] : []),
        { startsCompositor: false, prefix: "widgets-no-compositor" },
      ];

  test("every kind in every size, in both languages and themes, with and without a compositor", async () => {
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

    const picture = (name: string) => captureScreen(path.join(galleryRoot, `${name}.png`), galleryArea);
    // Each widget's page is checked for accessibility as pictured; the page is the same with
    // or without a compositor, and on either desktop, so once: the X server's first desktop.
    const findings = new Map<string, AccessibilityFinding[]>();
    const check = async (kind: WidgetKind, place: string) => {
      if (testDesktop === "weston") return;
      findings.set(`${place} ${kind}`, await accessibilityFindings(app));
    };
    // On each desktop, in each language, theme and size: every kind shown and looked at, then pictured.
    const pictureAll = async (
      themes: typeof galleryThemes,
      scene: string,
      look: (
        kind: WidgetKind,
        size: WidgetSize,
        locale: string,
        theme: string,
        prefix: string,
      ) => Promise<void>,
    ) => {
      for (const { startsCompositor, prefix } of desktops) {
        if (startsCompositor) await startCompositor();
        for (const locale of galleryLocales) {
          for (const theme of themes) {
            await app.switchTo("main");
            await app.hubCall("setLocale", locale);
            await app.hubCall("setAppearance", { theme });
            for (const size of widgetSizes) {
              await app.switchTo("main");
              await app.hubCall("setWidgets", allWidgets(size));
              for (const kind of widgetKinds) {
                await shows(app, kind, size, locale, theme);
                await look(kind, size, locale, theme, prefix);
              }
              await picture(`${prefix}-${size}-${scene}${locale}-${theme}`);
            }
          }
        }
        if (startsCompositor) await stopCompositor();
      }
    };
    await pictureAll(galleryThemes, "", async (kind, size, locale, theme, prefix) => {
      if (prefix !== desktops[0]!.prefix) return;
      // The window's size does not depend on the language, theme or desktop: checked once
      // (not under Weston, whose invisible frame borders the outer size counts).
      if (locale === "he" && theme === "light" && desktopAllows.placement) {
        const label = widgetLabel(kind);
        expect(await app.invoke("window.outer_size", { label })).toEqual(widgetPixelSize(kind, size));
      }
      await check(kind, `${prefix}-${size}-${locale}-${theme}`);
    });

    // A Hebrew title in every size, in both languages, on each desktop; in the last theme, which
    // the moments below take too.
    const hebrew = await korvane.standIn.fireReminder(korvane.user, {
      message: hebrewAlert,
      level: "normal",
    });
    const stripTitle = async () => {
      await app.switchTo(widgetLabel("nownext"));
      return app.execute<string>("return document.querySelector('.strip-title')?.textContent ?? '';");
    };
    await eventually("the Hebrew title in the strip", async () => (await stripTitle()).includes(hebrewAlert));
    await pictureAll(galleryThemes.slice(-1), "hebrew-title-", async () => undefined);
    await app.switchTo("main");
    await app.hubCall("ack", hebrew.id, "done");
    await eventually("the English title back in the strip", async () =>
      (await stripTitle()).includes(englishAlert),
    );

    // Two more moments of the strip and the focus widget: the reminder answered (the
    // task's buttons), then a focus running on the task.
    const momentShots = async (moment: string) => {
      for (const { startsCompositor, prefix } of desktops) {
        if (startsCompositor) await startCompositor();
        for (const kind of widgetKinds) {
          await shows(app, kind, "expanded", "en", "dark");
          if (prefix === desktops[0]!.prefix) await check(kind, `${prefix}-expanded-${moment}-en-dark`);
        }
        await picture(`${prefix}-expanded-${moment}-en-dark`);
        if (startsCompositor) await stopCompositor();
      }
    };
    const waiting = (await app.hubState()).live.nowNext?.openReminder;
    if (waiting) await app.hubCall("ack", waiting.id, "done");
    await eventually("the task's buttons", async () => {
      await app.switchTo(widgetLabel("nownext"));
      return app.execute<boolean>("return document.querySelector('button[title=\"Not now\"]') !== null;");
    });
    await momentShots("task");
    await app.hubCall("nowAction", { action: "start_focus", minutes: 25 });
    await eventually("the focus countdown", async () => {
      await app.switchTo(widgetLabel("focus"));
      return app.execute<boolean>("return document.querySelector('.focus-running .ring') !== null;");
    });
    await momentShots("focus");
    const found = describeFindings(findings);
    if (found !== "") throw new Error(`accessibility findings in the widgets:\n${found}`);
  }, 600_000);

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

      const stateFile = stateFileOf(korvane);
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
  // Under Weston the pictures come from its screenshooter and it places the windows itself.
  test.skipIf(!desktopAllows.placement)(
    "after a change of content or account a widget shows exactly what a fresh start shows, with and without a compositor",
    async () => {
      const { standIn } = korvane;
      const looked = ["nownext", "today", "reminder"] as const;
      const labels = looked.map(widgetLabel);
      const areas = new Map<string, ScreenArea>();
      let x = gap;
      for (const kind of looked) {
        const { width, height } = widgetPixelSize(kind, "expanded");
        areas.set(widgetLabel(kind), { x, y: gap, width, height });
        x += width + gap;
      }
      // A sign-out ends the account's token at the server: each sign-in is a new account.
      const withStamps = async () => {
        const user = await standIn.signUp("Stamps");
        await standIn.createTask(user, "Buy stamps");
        return user;
      };
      const busier = async () => {
        const user = await standIn.signUp("Busier");
        await standIn.createTask(user, "Call the plumber about the leaking kitchen tap", {
          scheduledAt: inToday(1),
        });
        await standIn.fireReminder(user, { message: "Water the ferns", level: "normal" });
        return user;
      };

      const place = async (app: Korvane) => {
        await app.switchTo("main");
        await app.hubCall(
          "setWidgets",
          onlyWidgets(looked, () => "expanded"),
        );
        for (const [label, { x, y }] of areas) {
          await app.waitShown(label);
          await app.invoke("window.set_position", { label, x, y });
        }
      };
      const signIn = async (user: SignedUpUser, title: string | null) => {
        const { app } = korvane;
        await app.switchTo("main");
        await app.hubCall("unpair");
        await app.seedSignedIn(user, standIn.url);
        await app.hubCall("paired");
        await showsAccount(app, title);
      };
      // The widgets show this account's now item (any, for null), and have painted it.
      const showsAccount = async (app: Korvane, title: string | null) => {
        await eventually(`"${title ?? "a now item"}" in the strip`, async () => {
          await app.switchTo(widgetLabel("nownext"));
          return app.execute<boolean>(
            "const t = document.querySelector('.strip-title')?.textContent; return arguments[0] === null ? !!t && t !== 'Buy stamps' : t === arguments[0];",
            title,
          );
        });
        for (const kind of looked) await shows(app, kind, "expanded", "en", "dark");
        // The lists have loaded: a widget says nothing of an empty list before its load answered.
        for (const kind of ["today", "reminder"] as const) {
          await app.switchTo(widgetLabel(kind));
          await eventually(`${kind} loaded`, () =>
            app.execute<boolean>("return !document.body.textContent.includes(arguments[0]);", en.loading),
          );
        }
        await sleep(500);
      };
      // Each widget where it lies on the screen.
      const pictures = async (app: Korvane, name: string) => {
        const dir = path.join(korvane.results, "leftovers");
        fs.mkdirSync(dir, { recursive: true });
        const files = new Map<string, string>();
        for (const label of labels) {
          const file = path.join(dir, `${name}-${label}.png`);
          await captureArea(file, await windowArea(app, label));
          files.set(label, file);
        }
        return files;
      };

      // The first account's widgets, then the second account signs in, without and with a compositor.
      await place(korvane.app);
      await signIn(await withStamps(), "Buy stamps");
      const changed = new Map([[false, await pictures(korvane.app, "plain-after-sign-in")]]);
      if (haveCompositor) {
        await startCompositor();
        await signIn(await busier(), null);
        await signIn(await withStamps(), "Buy stamps");
        changed.set(true, await pictures(korvane.app, "composited-after-sign-in"));
      }

      // A fresh start as the last account on each desktop, with no saved positions: the
      // shell places the widgets, and each shows the same picture.
      const stateFile = stateFileOf(korvane);
      for (const composited of [...changed.keys()].reverse()) {
        if (!composited) {
          await compositor?.stop();
          compositor = null;
        }
        const app = await korvane.restart(() => fs.rmSync(stateFile, { force: true }));
        await showsAccount(app, "Buy stamps");
        const fresh = await pictures(app, `${composited ? "composited" : "plain"}-fresh`);
        for (const [label, file] of changed.get(composited)!) {
          const differ = await differingPixels(file, fresh.get(label)!);
          expect(
            differ,
            `${label} ${composited ? "with" : "without"} a compositor: pixels unlike a fresh start`,
          ).toBeLessThanOrEqual(24);
        }
      }
    },
    300_000,
  );
  // Under Weston the desktop places the windows itself.
  test.skipIf(!desktopAllows.placement)(
    "the widgets the shell placed stay apart and inside the work area when one grows and when the language changes; one moved elsewhere stays there",
    async () => {
      const stateFile = stateFileOf(korvane);
      // No saved places: the shell places every widget itself.
      const app = await korvane.restart(() => fs.rmSync(stateFile, { force: true }));
      const stacked = ["nownext", "today", "focus"] as const;
      const labels = stacked.map(widgetLabel);
      const show = async (nownext: WidgetSize) => {
        await app.switchTo("main");
        await app.hubCall(
          "setWidgets",
          onlyWidgets(stacked, (kind) => (kind === "nownext" ? nownext : "medium")),
        );
        for (const label of labels) await app.waitShown(label);
      };
      const areas = async () => {
        const found = new Map<string, ScreenArea>();
        for (const label of labels) found.set(label, await windowArea(app, label));
        return found;
      };
      // Once the windows are still: no two overlap, each inside the work area, and `holds` holds.
      const settled = (what: string, holds: (at: Map<string, ScreenArea>, area: ScreenArea) => boolean) =>
        eventually(what, async () => {
          const before = await areas();
          await sleep(300);
          const at = await areas();
          if (JSON.stringify([...before]) !== JSON.stringify([...at])) return false;
          const area = await workAreaOf(app, labels[0]!);
          const all = [...at.values()];
          const apart = all.every((a, i) => all.every((b, j) => i === j || !overlap(a, b)));
          return apart && all.every((a) => within(a, area)) && holds(at, area) && at;
        });
      const strip = (at: Map<string, ScreenArea>) => at.get(widgetLabel("nownext"))!;
      const today = (at: Map<string, ScreenArea>) => at.get(widgetLabel("today"))!;
      const focus = (at: Map<string, ScreenArea>) => at.get(widgetLabel("focus"))!;
      const atEnd = (a: ScreenArea, area: ScreenArea, rtl: boolean) =>
        rtl
          ? a.x - area.x < area.x + area.width - (a.x + a.width)
          : a.x - area.x > area.x + area.width - (a.x + a.width);

      await app.switchTo("main");
      await app.hubCall("setLocale", "en");
      await show("medium");
      const first = await settled("the stack along the right edge", (at, area) =>
        [...at.values()].every((a) => atEnd(a, area, false)),
      );

      // The strip grows by 40 pixels: what lies below it moves down, nothing covers anything.
      await show("expanded");
      const grown = await settled(
        "the widgets below the grown strip moved down",
        (at) => strip(at).height > strip(first).height && today(at).y > today(first).y,
      );

      // Moved elsewhere (as a drag or the window manager would): that place is kept from now on.
      const chosen = { x: strip(grown).x - 400, y: 400 };
      await app.invoke("window.set_position", { label: widgetLabel("focus"), ...chosen });
      await show("medium");
      await settled(
        "the today widget back up beside a focus widget left where it was put",
        (at) => today(at).y === today(first).y && focus(at).x === chosen.x && focus(at).y === chosen.y,
      );

      // Hebrew: the stack goes to the left edge; the focus widget stays.
      await app.switchTo("main");
      await app.hubCall("setLocale", "he");
      await settled(
        "the stack along the left edge",
        (at, area) =>
          atEnd(strip(at), area, true) &&
          atEnd(today(at), area, true) &&
          focus(at).x === chosen.x &&
          focus(at).y === chosen.y,
      );

      // The chosen place is saved and comes back; the shell's own are placed anew.
      const again = await korvane.restart();
      for (const label of labels) await again.waitShown(label, 60_000);
      const saved = JSON.parse(fs.readFileSync(stateFile, "utf8")) as Record<string, unknown>;
      expect(Object.keys(saved)).toContain(widgetLabel("focus"));
      expect(Object.keys(saved)).not.toContain(widgetLabel("nownext"));
      expect(Object.keys(saved)).not.toContain(widgetLabel("today"));
      expect(
        await eventually("the focus widget where it was put", async () => {
          const at = await outerPosition(again, widgetLabel("focus"));
          return at.x === chosen.x && at.y === chosen.y && at;
        }),
      ).toEqual(chosen);
    },
    180_000,
  );
  // Every widget on, its sizes and the language changed, then a start after which the main
  // window opens, over several starts: the shell's own places are never saved, however late the
  // window manager answers them, and the places it works out keep clear of the main window's frame.
  test.skipIf(!desktopAllows.placement)(
    "over several starts with every widget on, only the widget moved elsewhere is saved, and no widget lies over the main window",
    async () => {
      const stateFile = stateFileOf(korvane);
      let app = await korvane.restart(() => fs.rmSync(stateFile, { force: true }));
      const labels = widgetKinds.map(widgetLabel);
      const moved = widgetLabel("capture");
      // Below the main window, which comes up centred: the stack goes around it.
      const chosen = { x: 700, y: 900 };
      const savedWidgets = () => {
        const saved = JSON.parse(fs.readFileSync(stateFile, "utf8")) as Record<string, unknown>;
        return Object.keys(saved).filter((label) => label.startsWith("widget"));
      };
      const rounds = [
        { locale: "en", sizes: ["expanded", "medium"] },
        { locale: "he", sizes: ["compact", "medium"] },
        { locale: "en", sizes: ["medium"] },
      ] as const;
      for (const [round, { locale, sizes }] of rounds.entries()) {
        await app.switchTo("main");
        await app.hubCall("setLocale", locale);
        for (const size of sizes) await app.hubCall("setWidgets", allWidgets(size));
        for (const label of labels) await app.waitShown(label);
        if (round === 0) await app.invoke("window.set_position", { label: moved, ...chosen });

        app = await korvane.restart();
        for (const label of labels) await app.waitShown(label, 60_000);
        expect(savedWidgets(), `saved after start ${round + 1}`).toEqual([moved]);
        await app.invoke("open_window", { label: "main" });
        await app.waitShown("main");
        const at = await eventually(`the windows still after start ${round + 1}`, async () => {
          const before = await Promise.all([...labels, "main"].map((label) => windowArea(app, label)));
          await sleep(300);
          const after = await Promise.all([...labels, "main"].map((label) => windowArea(app, label)));
          return JSON.stringify(before) === JSON.stringify(after) && after;
        });
        const main = at.pop()!;
        const over = labels.filter((_, i) => overlap(at[i]!, main));
        expect(over, `over the main window ${JSON.stringify(main)} after start ${round + 1}`).toEqual([]);
        expect(at[labels.indexOf(moved)], "the moved widget where it was put").toMatchObject(chosen);
        expect(savedWidgets(), `saved while start ${round + 1} runs`).toEqual([moved]);
      }
    },
    240_000,
  );
});
