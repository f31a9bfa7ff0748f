// A signed-in start: what it writes to standard error on its way to the main window,
// the widgets and the live connection, and a web process killed as it starts.
import { describe, expect, test } from "vitest";
import { childrenNamed, killAtBirth } from "../../support/processes";
import { eventually, libraryComplaints, useKorvane } from "../harness";

// The command name of WebKit's web process, as the kernel keeps it (15 characters).
const webProcess = "WebKitWebProces";

describe("a signed-in start", () => {
  const korvane = useKorvane({ signedIn: true });

  test("the main window, the widgets and the live connection come up with no warning of GLib, GTK or WebKit", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await eventually("the hub's live connection", async () => (await app.hubState()).live.connected);
    await app.invoke("open_window", { label: "main" });
    await app.hubCall("setWidgets", { nownext: { enabled: true }, today: { enabled: true } });
    for (const label of ["main", "widget", "widget-today"]) await app.waitShown(label);
    await app.switchTo("main");
    await eventually("the home view", () =>
      app.execute<boolean>("return document.querySelector('.home-view') !== null;"),
    );
    for (const label of ["widget", "widget-today"]) {
      await app.switchTo(label);
      await eventually(`${label}'s page`, () =>
        app.execute<boolean>(
          "return document.readyState === 'complete' && document.body.childElementCount > 0;",
        ),
      );
    }
    expect(libraryComplaints(app.stderr())).toEqual([]);
  });

  // WebKit ends the whole program when a web process it has just started dies before
  // telling it its pid; the program then starts again in the same process. Last in its
  // group: the driver's session ends with that run.
  test("a web process killed as it starts ends the program only for a moment: it is back signed in with its windows, and a stop signal ends it for good", async () => {
    const { app, user, standIn } = korvane;
    const before = (await app.x11Windows()).filter((w) => w.viewable);
    expect(before.map((w) => w.label)).toEqual(expect.arrayContaining(["main", "widget", "widget-today"]));
    const connections = standIn.liveSocketsOpened(user);
    const restartLine = "a web process ended as it started, and the web engine ended the program with it";

    // The web process is killed; WebKit starts another at once, which is killed as soon as
    // it is there. On a slow machine the new one may tell its pid first: then again.
    let restarted = false;
    for (let attempt = 1; attempt <= 3 && !restarted; attempt++) {
      const [running] = childrenNamed(app.pid, webProcess);
      expect(running, "the program's web process").toBeDefined();
      process.kill(running!, "SIGKILL");
      expect(await killAtBirth(app.pid, webProcess, [running!]), "its replacement").not.toBeNull();
      restarted = await eventually("the program to start again", () => app.stderr().includes(restartLine), {
        timeout: 5_000,
      }).catch(() => false);
    }
    expect(restarted).toBe(true);
    expect(app.running()).toBe(true);
    expect(app.stderr()).not.toContain("ERROR **");

    // The same process shows the same windows again, made anew; the hub signed in and connected.
    const ids = new Set(before.map((w) => w.id));
    await eventually(
      "main and the widgets on screen again",
      async () => {
        const shown = (await app.x11Windows())
          .filter((w) => w.viewable && !ids.has(w.id))
          .map((w) => w.label);
        return ["main", "widget", "widget-today"].every((label) => shown.includes(label));
      },
      { timeout: 30_000 },
    );
    await eventually(
      "the hub's live socket, opened again",
      () => standIn.liveSocketsOpened(user) > connections,
      {
        timeout: 30_000,
      },
    );

    process.kill(app.pid, "SIGTERM");
    expect(
      await eventually(
        "the program's exit status",
        () => app.exitStatus() !== null && { status: app.exitStatus() },
      ),
    ).toEqual({ status: 0 });
    expect(app.running()).toBe(false);
  });
});
