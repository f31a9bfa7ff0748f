// A first start on a machine where nobody has signed in yet.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe, expect, test } from "vitest";
import { korvaneBinary } from "../../support/build";
import { makeHome } from "../../support/home";
import { stopProcess } from "../../support/processes";
import {
  configuredLabels,
  eventually,
  libraryComplaints,
  pressKeys,
  runSession,
  sleep,
  testDesktop,
  useKorvane,
  windowsOf,
} from "../harness";

describe("a first start, signed out", () => {
  const korvane = useKorvane();

  test("the driver's session is the program itself and starts in its main window", async () => {
    const { app } = korvane;
    expect(app.session.capabilities.browserName).toBe("Korvane");
    // WebKit leaves a zero patch number out.
    expect(app.session.capabilities.browserVersion).toMatch(/^0\.1(\.0)?$/);
    // The page may still be loading when the session begins.
    expect(await eventually("the first page's label", () => app.currentLabel())).toBe("main");
  });

  test("every window is under automation, widgets included; main alone comes up, for signing in", async () => {
    const { app } = korvane;
    await app.waitShown("main");
    const labels = await app.windowLabels();
    expect([...labels.keys()]).toEqual(expect.arrayContaining([...configuredLabels, "widget"]));
    const shown = await app.shownLabels();
    for (const label of ["hub", "capture", "alert"]) expect(shown).not.toContain(label);

    // A widget the hub makes later is under automation from the start too.
    await app.hubCall("setWidgets", { today: { enabled: true } });
    await eventually("widget-today in the session", async () =>
      (await app.windowLabels()).has("widget-today"),
    );
    for (const label of (await app.windowLabels()).keys()) {
      await app.switchTo(label);
      expect(await app.execute("return navigator.webdriver;"), label).toBe(true);
    }
    await app.switchTo("widget-today");
    expect(await app.execute("return location.search;")).toBe("?kind=today");
  });

  test("the main window shows its built page: the sign-in screen", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    const page = await eventually("the main page to render", () =>
      app.execute<{ title: string; sheets: string[]; font: boolean } | null>(`
        if (document.readyState !== "complete" || !document.querySelector("form.sign-in-card")) return null;
        return {
          title: document.title,
          sheets: [...document.styleSheets].map((s) => s.href).filter(Boolean),
          font: document.fonts.check("16px 'Rubik Variable'"),
        };`),
    );
    expect(page.title).toBe("Korvane");
    expect(page.sheets.length).toBeGreaterThan(0);
    for (const sheet of page.sheets) expect(sheet).toMatch(/^korvane:\/\/localhost\/assets\/.+\.css$/);
    expect(page.font).toBe(true);
    expect(await app.screenshot("main")).not.toBeNull();
  });

  test("a page cannot reach the network itself; the shell's HTTP service can", async () => {
    const { app, standIn } = korvane;
    await app.switchTo("main");
    const direct = await app.executeAsync<{ fetch: string; socket: string; violations: string[] }>(
      `
      const [url, done] = arguments;
      const violations = [];
      document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));
      const fetched = fetch(url + "/health").then(() => "reached", () => "blocked");
      const socket = new Promise((resolve) => {
        try {
          const ws = new WebSocket(url.replace(/^http/, "ws") + "/api/v1/ws");
          ws.onopen = () => resolve("open");
          ws.onerror = () => resolve("blocked");
        } catch (e) {
          resolve("blocked");
        }
      });
      // The policy's reports are queued as tasks of their own: wait for both (or give up after 3 s).
      const reported = new Promise((resolve) => {
        const since = Date.now();
        const check = () => (violations.length >= 2 || Date.now() - since > 3000 ? resolve() : setTimeout(check, 20));
        check();
      });
      Promise.all([fetched, socket, reported]).then(([f, s]) => done({ fetch: f, socket: s, violations }));`,
      standIn.url,
    );
    expect(direct.fetch).toBe("blocked");
    expect(direct.socket).toBe("blocked");
    expect(direct.violations).toEqual(["connect-src", "connect-src"]);
    expect(app.console().some((line) => /Refused to connect to .*\/health/.test(line))).toBe(true);

    const head = await app.invoke<{ status: number }>("http.fetch", {
      rid: 1,
      method: "GET",
      url: `${standIn.url}/health`,
      headers: [],
    });
    expect(head.status).toBe(200);
    expect(JSON.parse(await app.invoke<string>("http.fetch_read_body", { rid: 1 }))).toMatchObject({
      ok: true,
    });
  });

  test.runIf(testDesktop === "weston")(
    "on a Wayland desktop the windows are on Xwayland, the shortcut falls back with a word, and no idle time is made up",
    async () => {
      const { app } = korvane;
      expect((await app.x11Windows()).map((w) => w.label)).toEqual(
        expect.arrayContaining(["main", "widget"]),
      );
      expect(app.stderr()).not.toContain("Korvane runs on Wayland");
      // Weston offers no global shortcuts: the X11 hot key holds the capture shortcut, and the user hears why once.
      const notice = "Shift+Super+Space brings up quick capture only while a Korvane window has the focus: ";
      await eventually("the word on the capture shortcut", () => app.stderr().includes(notice));
      expect(app.stderr().split(notice)).toHaveLength(2);
      expect(app.stderr()).not.toContain("capture hotkey not registered");
      // Xwayland's idle time would miss typing in Wayland windows.
      await expect(app.invoke("idle_seconds")).rejects.toThrow(
        "Unable to read the idle time: this Wayland session has no idle-time service",
      );
    },
  );

  test.runIf(testDesktop === "weston")(
    "with Wayland chosen by the user the windows stay off Xwayland, and the user is told once what that takes away",
    async () => {
      const home = makeHome(runSession().root, "wayland-only");
      const log = path.join(home.dir, "stderr.log");
      const program = spawn(korvaneBinary, [], {
        env: { ...process.env, ...home.env, GDK_BACKEND: "wayland" },
        stdio: ["ignore", "ignore", fs.openSync(log, "w")],
      });
      const stderr = () => fs.readFileSync(log, "utf8");
      try {
        // The X display is there: what keeps the windows off it is the user's own choice.
        const notice = `Korvane runs on Wayland itself, not on the X display ${process.env.DISPLAY}, as GDK_BACKEND=wayland asks, so the desktop places its windows`;
        await eventually("the word on Wayland", () => stderr().includes(notice));
        // Neither the desktop nor X11 takes the shortcut here: both reasons, in the usual line.
        await eventually("the word on the capture shortcut", () =>
          stderr().includes(
            "capture hotkey not registered: this desktop does not let programs set global shortcuts, and global shortcuts need the windows on an X11 display",
          ),
        );
        expect(stderr().split(notice)).toHaveLength(2);
        expect(await windowsOf(program.pid!)).toEqual([]);
        // Headless Weston has no seat. GTK asks for the pointer only where the program has it
        // centre a window, and draws a tray icon only where the program makes one: neither here.
        // (Its own keymap lookups still complain of the missing seat.) The hub builds its widgets
        // and status-bar icon within the first seconds; nothing tells a program without a driver when.
        await sleep(3000);
        expect(stderr()).not.toMatch(
          /gdk_seat_get_pointer|gdk_device_get_position|gtk_widget_get_scale_factor/,
        );
      } finally {
        await stopProcess(program.pid!);
      }
    },
  );

  test("the capture shortcut brings the capture window up with its input focused", async () => {
    const { app } = korvane;
    await pressKeys("shift+super+space");
    await app.waitShown("capture");
    await app.switchTo("capture");
    await eventually("the capture input to take the focus", () =>
      app.execute<boolean>("return document.activeElement?.classList.contains('command-input') ?? false;"),
    );
    expect(await app.screenshot("capture")).not.toBeNull();
  });

  test("nothing of GLib, GTK or WebKit warns through the start", () => {
    expect(libraryComplaints(korvane.app.stderr())).toEqual([]);
  });
});
