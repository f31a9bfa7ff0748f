// A signed-in start: what it writes to standard error on its way to the main window,
// the widgets and the live connection, and a web process killed as it starts.
import { describe, expect, test } from "vitest";
import { childrenNamed, killAtBirth, startEnvironment } from "../../support/processes";
import { eventually, isMarked, type Korvane, libraryComplaints, markWindow, useKorvane } from "../harness";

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
  // telling it its pid; the program then starts again in the same process. Each ends
  // its run: the driver's session goes with it.
  test("a web process killed as it starts ends the program only for a moment: it is back signed in with its windows, and a stop signal ends it for good", async () => {
    const { app, user, standIn } = korvane;
    const before = (await app.x11Windows()).filter((w) => w.viewable);
    expect(before.map((w) => w.label)).toEqual(expect.arrayContaining(["main", "widget", "widget-today"]));
    const connections = standIn.liveSocketsOpened(user);
    const beforeRestart = "KORVANE_TEST_BEFORE_RESTART";
    for (const w of before) await markWindow(w.id, beforeRestart);

    expect(await endAtStart(app)).toBe("; starting again");
    expect(app.running()).toBe(true);
    expect(app.stderr()).not.toContain("ERROR **");

    // The same process shows the same windows again, made anew (the X server may give them
    // the ids of the ones that went, not their marks); the hub signed in and connected.
    await eventually(
      "main and the widgets on screen again",
      async () => {
        const shown: string[] = [];
        for (const w of await app.x11Windows()) {
          if (w.viewable && !(await isMarked(w.id, beforeRestart))) shown.push(w.label);
        }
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

    await expectStopForGood(app);
  });

  // At a logout every process gets SIGTERM at once: the program among them, while it ends
  // its run to start the next.
  test("a stop signal the moment the program says it starts again ends it for good, with status 0", async () => {
    const app = await korvane.restart();
    await endAtStart(app);
    await expectStopForGood(app);
  });

  test("a stop signal while the next run waits out the back-off ends the program for good, with status 0", async () => {
    const app = await korvane.restart();
    await endAtStart(app);
    // The second end within the minute: the run after it waits a second first.
    expect(await endAtStart(app)).toBe("; starting again in 1 s");
    await eventually(
      "the run that waits to start",
      () => startEnvironment(app.pid, "KORVANE_RESTART_NOTE")?.endsWith(";wait=1000"),
      { interval: 1 },
    );
    await expectStopForGood(app);
  });
});

const restartLine = "a web process ended as it started, and the web engine ended the program with it";

/** The lines saying that the program starts again, each from the end of the engine's message on. */
function restarts(app: Korvane): string[] {
  return app
    .stderr()
    .split("\n")
    .filter((line) => line.includes(restartLine))
    .map((line) => line.slice(line.lastIndexOf(")")));
}

/** Whether the run going now has its hub up: its web process told its pid long ago. */
function hubUp(app: Korvane): boolean {
  const text = app.stderr();
  return / korvane hub \S+ started \(/.test(text.slice(Math.max(text.lastIndexOf(restartLine), 0)));
}

/**
 * Kills the program's web process, once its run is up, and the one WebKit starts in its
 * place as soon as it is there; on a slow machine the new one may tell its pid first: then
 * again. Resolves the moment the program says it starts again, with how it said it
 * ("; starting again in 1 s").
 */
async function endAtStart(app: Korvane): Promise<string> {
  const before = restarts(app).length;
  await eventually("the program's hub", () => hubUp(app));
  for (let attempt = 1; attempt <= 3; attempt++) {
    const running = await eventually(
      "the program's web process",
      () => childrenNamed(app.pid, webProcess)[0],
    );
    process.kill(running, "SIGKILL");
    expect(await killAtBirth(app.pid, webProcess, [running]), "its replacement").not.toBeNull();
    const said = await eventually("the program to start again", () => restarts(app)[before], {
      timeout: 5_000,
      interval: 1,
    }).catch(() => null);
    if (said !== null) return said.slice(1);
  }
  throw new Error("the web engine did not end the program over a web process killed as it started");
}

/** SIGTERM ends the program through its own exit, status 0, and it stays ended (exec keeps the pid). */
async function expectStopForGood(app: Korvane): Promise<void> {
  process.kill(app.pid, "SIGTERM");
  expect(await eventually("the program's exit status", () => app.exitStatus() ?? undefined)).toBe(0);
  expect(app.running()).toBe(false);
}
