// One start of the real program in a flow group: beside what every driven start
// has (windows by label, calls from its pages), the hub's state, what it shows on
// screen and writes to its console, and how it ended.
import fs from "node:fs";
import path from "node:path";
import type { HubState } from "../../../src/shared/hub-rpc";
import { korvaneBinary } from "../../support/build";
import { DrivenProgram, startUnderDriver } from "../../support/driven-program";
import type { Home } from "../../support/home";
import { isAlive } from "../../support/processes";
import { missingSignIn, seedSignedIn, type SignedInState } from "../../support/signed-in";
import { eventually } from "../../support/wait";
import type { WebDriverServer, WebDriverSession } from "../../support/webdriver";
import { type X11Window, captureWindow, windowsOf } from "./desktop";
import type { SignedUpUser } from "./stand-in";

const quote = (text: string) => `'${text.replaceAll("'", `'\\''`)}'`;

const openedLinksFile = (dir: string) => path.join(dir, "opened-links.txt");

// What the program starts to open a web page: in place of the desktop's browser,
// it notes the address, one a line, for the flows to read.
function writeLinkOpener(dir: string): string {
  const bin = path.join(dir, "bin");
  fs.mkdirSync(bin, { recursive: true });
  fs.writeFileSync(
    path.join(bin, "xdg-open"),
    `#!/bin/sh\nprintf '%s\\n' "$1" >>${quote(openedLinksFile(dir))}\n`,
    { mode: 0o755 },
  );
  return bin;
}

// The driver starts this script as the "browser": it puts the program in its home,
// keeps its console, and notes its pid and exit status for the flows.
function writeLauncher(dir: string, home: Home, program: string): string {
  const launcher = path.join(dir, "korvane");
  const searchPath = `${writeLinkOpener(dir)}:${process.env.PATH ?? "/usr/bin:/bin"}`;
  const exports = Object.entries({ ...home.env, PATH: searchPath, KORVANE_CONSOLE: "1" })
    .map(([name, value]) => `export ${name}=${quote(value)}`)
    .join("\n");
  fs.writeFileSync(
    launcher,
    `#!/bin/sh
${exports}
${quote(program)} "$@" >${quote(path.join(dir, "stdout.log"))} 2>${quote(path.join(dir, "console.log"))} &
echo $! >${quote(path.join(dir, "pid"))}
wait $!
echo $? >${quote(path.join(dir, "status"))}
`,
    { mode: 0o755 },
  );
  return launcher;
}

export class Korvane extends DrivenProgram {
  private constructor(
    session: WebDriverSession,
    pid: number,
    /** This start's folder: launcher, pid, status and console. */
    readonly dir: string,
    /** Where screenshots go. */
    readonly results: string,
  ) {
    super(session, pid);
  }

  /** Starts `program` (the built launcher unless told otherwise) in `home`. */
  static async start(
    driver: WebDriverServer,
    home: Home,
    dir: string,
    results: string,
    program: string = korvaneBinary,
  ): Promise<Korvane> {
    fs.mkdirSync(dir, { recursive: true });
    const launcher = writeLauncher(dir, home, program);
    const { session, pid } = await startUnderDriver(driver, launcher, path.join(dir, "pid"));
    return new Korvane(session, pid, dir, results);
  }

  /** The hub's whole state (its getState), asked from the current page. */
  hubState(): Promise<HubState> {
    return this.hubCall<HubState>("getState");
  }

  /** Stores a signed-in state the way the program does at sign-in; the hub reads it at its next start. */
  seedSignedIn(user: SignedUpUser, serverUrl: string): Promise<void> {
    return seedSignedIn(this, { token: user.token, deviceId: user.deviceId, serverUrl });
  }

  /**
   * Waits for the hub's start line and resolves when it started signed in. Else rejects
   * with what this start cannot see of `expected` (keyring, local storage) and the
   * pages' warnings and errors, so a failed seeding names its cause.
   */
  async expectSignedIn(expected: SignedInState, timeout = 30_000): Promise<void> {
    const line = await eventually(
      "the hub's start line",
      () => this.console().find((l) => / korvane hub \S+ started \(|hub not started/.test(l)),
      { timeout },
    );
    if (line.includes("(signed in)")) return;
    const missing = await missingSignIn(this, expected).catch((err: Error) => `(not asked: ${err.message})`);
    const complaints = this.console().filter((l) => / CONSOLE (WARN|WARNING|ERROR) /.test(l));
    throw new Error(
      [
        `the start after seeding is not signed in: ${missing ?? "the keyring and local storage hold the seeded state"}`,
        `hub: ${line}`,
        ...complaints,
      ].join("\n"),
    );
  }

  // ---- the screen

  /** The program's windows on the X server: only realised ones have one. */
  x11Windows(): Promise<X11Window[]> {
    return windowsOf(this.pid);
  }

  /** Labels of the windows on screen now. */
  async shownLabels(): Promise<string[]> {
    return (await this.x11Windows()).filter((w) => w.viewable).map((w) => w.label);
  }

  async waitShown(label: string, timeout = 30_000): Promise<void> {
    await eventually(`${label} on screen`, async () => (await this.shownLabels()).includes(label), {
      timeout,
    });
  }

  /**
   * Moves the window's corner to `x`, `y` and makes its inside `width` × `height`
   * (the shell keeps it within its size limits); resolves once its page has that
   * size, with the window's page as the current one.
   */
  async placeWindow(label: string, place: { x: number; y: number; width: number; height: number }) {
    const { x, y, width, height } = place;
    await this.invoke("window.set_position", { label, x, y });
    await this.invoke("window.set_size", { label, width, height });
    await this.switchTo(label);
    await eventually(`${label} at ${width}×${height}`, () =>
      this.execute<boolean>(
        "return innerWidth === arguments[0] && innerHeight === arguments[1];",
        width,
        height,
      ),
    );
  }

  /**
   * Saves what the window shows on screen as `<name>.png` in the flow's results;
   * returns the file, or null when the window is not on screen.
   */
  screenshot(label: string, name = label): Promise<string | null> {
    return this.screenshotInto(this.results, label, name);
  }

  /** The window of `label` when it is on screen. */
  async shownWindow(label: string): Promise<X11Window | null> {
    return (await this.x11Windows()).find((w) => w.label === label && w.viewable) ?? null;
  }

  async screenshotInto(dir: string, label: string, name = label): Promise<string | null> {
    const window = await this.shownWindow(label);
    if (!window) return null;
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, `${name}.png`);
    await captureWindow(window.id, file);
    return file;
  }

  /** The web pages this start asked the desktop to open, in order. */
  openedLinks(): string[] {
    try {
      return fs.readFileSync(openedLinksFile(this.dir), "utf8").split("\n").filter(Boolean);
    } catch {
      return [];
    }
  }

  // ---- console and end

  /** Everything the program wrote to standard error: its own lines and every page's console. */
  stderr(): string {
    try {
      return fs.readFileSync(path.join(this.dir, "console.log"), "utf8");
    } catch {
      return "";
    }
  }

  /** The pages' console messages ("<script>:<line>:<column>: CONSOLE <LEVEL> <text>"), in order. */
  console(): string[] {
    return this.stderr()
      .split("\n")
      .filter((line) => line.includes("CONSOLE "));
  }

  /** The exit status once the program ended, else null. */
  exitStatus(): number | null {
    try {
      const text = fs.readFileSync(path.join(this.dir, "status"), "utf8").trim();
      return text === "" ? null : Number(text);
    } catch {
      return null;
    }
  }

  running(): boolean {
    return isAlive(this.pid);
  }
}
