// One start of the real program under a WebDriver session: its windows by label,
// calls from its pages, the hub's state, what it shows on screen and writes to
// its console, and how it ended.
import fs from "node:fs";
import path from "node:path";
import type { HubState } from "../../../src/shared/hub-rpc";
import { type X11Window, captureWindow, windowsOf } from "./desktop";
import { programPath } from "./environment";
import type { Home } from "./home";
import { hubCallScript, invokeScript, labelScript, postScript } from "./page-scripts";
import { isAlive, stopProcess } from "./processes";
import { type SignedUpUser } from "./stand-in";
import { storeDeviceToken } from "./secret-service";
import { eventually } from "./wait";
import { type Capabilities, type WebDriverServer, WebDriverSession } from "./webdriver";

/** The configured windows, created hidden at every start. */
export const configuredLabels = ["hub", "main", "capture", "alert"] as const;

const quote = (text: string) => `'${text.replaceAll("'", `'\\''`)}'`;

// The driver starts this script as the "browser": it puts the program in its home,
// keeps its console, and notes its pid and exit status for the flows.
function writeLauncher(dir: string, home: Home): string {
  const launcher = path.join(dir, "korvane");
  const exports = Object.entries({ ...home.env, KORVANE_CONSOLE: "1" })
    .map(([name, value]) => `export ${name}=${quote(value)}`)
    .join("\n");
  fs.writeFileSync(
    launcher,
    `#!/bin/sh
${exports}
${quote(programPath)} "$@" >${quote(path.join(dir, "stdout.log"))} 2>${quote(path.join(dir, "console.log"))} &
echo $! >${quote(path.join(dir, "pid"))}
wait $!
echo $? >${quote(path.join(dir, "status"))}
`,
    { mode: 0o755 },
  );
  return launcher;
}

export class Korvane {
  /** Labels of the session's window handles; a view keeps its label. */
  private readonly labels = new Map<string, string>();

  private constructor(
    readonly session: WebDriverSession,
    readonly pid: number,
    /** This start's folder: launcher, pid, status and console. */
    readonly dir: string,
    /** Where screenshots go. */
    readonly results: string,
  ) {}

  static async start(driver: WebDriverServer, home: Home, dir: string, results: string): Promise<Korvane> {
    fs.mkdirSync(dir, { recursive: true });
    const capabilities: Capabilities = {
      // The program loads its own pages; no command waits for a navigation.
      pageLoadStrategy: "none",
      "webkitgtk:browserOptions": { binary: writeLauncher(dir, home), args: ["--automation"] },
    };
    const session = await WebDriverSession.create(driver, capabilities);
    const pidFile = path.join(dir, "pid");
    const pid = await eventually("the program's pid", () => Number(fs.readFileSync(pidFile, "utf8")) || null);
    return new Korvane(session, pid, dir, results);
  }

  // ---- windows and pages

  /** Every window the session lists, by label (widgets included). */
  async windowLabels(): Promise<Map<string, string>> {
    const byLabel = new Map<string, string>();
    for (const handle of await this.session.handles()) {
      let label = this.labels.get(handle);
      if (label === undefined) {
        await this.session.switchTo(handle);
        // A page that is still loading has no label yet: ask again next time.
        const read = await this.session.execute<string | null>(labelScript);
        if (!read) continue;
        label = read;
        this.labels.set(handle, label);
      }
      byLabel.set(label, handle);
    }
    return byLabel;
  }

  /** The label of the window whose page the next commands run in. */
  currentLabel(): Promise<string | null> {
    return this.session.execute<string | null>(labelScript);
  }

  /** Makes the page of the window with this label the one the next commands run in. */
  async switchTo(label: string): Promise<void> {
    const handle = await eventually(`a window labelled ${label}`, async () => (await this.windowLabels()).get(label));
    await this.session.switchTo(handle);
  }

  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.execute<T>(script, ...args);
  }

  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.executeAsync<T>(script, ...args);
  }

  /** A native command or shell operation called from the current page; throws the shell's error text. */
  async invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
    const answer = await this.executeAsync<{ ok: boolean; value?: T; error?: string }>(invokeScript, cmd, args);
    if (!answer.ok) throw new Error(answer.error);
    return answer.value as T;
  }

  /** Posts a call from the current page without waiting for its answer (the program may end). */
  async post(cmd: string, args: Record<string, unknown> = {}): Promise<void> {
    await this.execute(postScript, cmd, args);
  }

  /** A hub operation, called from the current page the way every window calls it. */
  async hubCall<T = unknown>(method: string, ...args: unknown[]): Promise<T> {
    const reply = await this.executeAsync<{ ok: boolean; result?: T; error?: string }>(hubCallScript, method, args, 10_000);
    if (!reply.ok) throw new Error(`hub ${method}: ${reply.error}`);
    return reply.result as T;
  }

  /** The hub's whole state (its getState), asked from the current page. */
  hubState(): Promise<HubState> {
    return this.hubCall<HubState>("getState");
  }

  /**
   * Stores a signed-in state the way the program does at sign-in: the token in the
   * Secret Service, server URL and device id in the pages' shared key-value store.
   * The hub reads them at its next start (or its `paired`).
   */
  async seedSignedIn(user: SignedUpUser, serverUrl: string): Promise<void> {
    await storeDeviceToken(user.token);
    await this.switchTo("main");
    await this.execute(
      "localStorage.setItem('serverUrl', arguments[0]); localStorage.setItem('deviceId', arguments[1]);",
      serverUrl,
      user.deviceId,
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

  async waitShown(label: string, timeout = 10_000): Promise<void> {
    await eventually(`${label} on screen`, async () => (await this.shownLabels()).includes(label), { timeout });
  }

  /**
   * Saves what the window shows on screen as `<name>.png` in the flow's results;
   * returns the file, or null when the window is not on screen.
   */
  screenshot(label: string, name = label): Promise<string | null> {
    return this.screenshotInto(this.results, label, name);
  }

  async screenshotInto(dir: string, label: string, name = label): Promise<string | null> {
    const window = (await this.x11Windows()).find((w) => w.label === label && w.viewable);
    if (!window) return null;
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, `${name}.png`);
    await captureWindow(window.id, file);
    return file;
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

  /** Ends the session and the program (whatever state either is in). */
  async stop(): Promise<void> {
    await this.session.delete().catch(() => undefined);
    await stopProcess(this.pid);
  }
}
