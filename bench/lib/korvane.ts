// Korvane under the bench: the real binary started by WebKitWebDriver in automation mode,
// through a wrapper that notes the moment of exec and keeps the program's own pid.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, chmodSync, existsSync } from "node:fs";
import { join, resolve } from "node:path";
import { treeMemory, type TreeMemory } from "./processes";
import { until } from "./wait";
import { WebDriver } from "./webdriver";

export const repoRoot = resolve(import.meta.dirname, "../..");
/** What users start: the launcher, which hands a later launch over or becomes the full program. */
export const korvaneBinary = join(repoRoot, process.env.BUILD ?? "build", "native", "korvane");
/** The full program beside it. */
export const shellBinary = join(repoRoot, process.env.BUILD ?? "build", "native", "korvane-shell");

/** The four configured windows, in creation order. */
export const configuredLabels = ["hub", "main", "capture", "alert"] as const;

/** A private user (HOME and XDG folders) inside the bench's desktop session. */
export function freshUser(root: string): NodeJS.ProcessEnv {
  const home = mkdtempSync(join(root, "user-"));
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
  };
}

// The wrapper is what WebKitWebDriver starts: it records the wall-clock time just before
// exec (so the program keeps the wrapper's pid) and writes each line of the program's
// error output with the wall-clock time it came (pages' console lines with KORVANE_CONSOLE=1).
export function writeWrapper(home: string): { wrapper: string; execFile: string; pidFile: string; errFile: string } {
  // A folder per launch: a later launch must never read an earlier one's files.
  const dir = mkdtempSync(join(home, "launch-"));
  const wrapper = join(dir, "korvane-under-bench");
  const execFile = join(dir, "exec-time");
  const pidFile = join(dir, "pid");
  const errFile = join(dir, "korvane.stderr");
  writeFileSync(
    wrapper,
    [
      "#!/bin/bash",
      `echo $$ > '${pidFile}'`,
      `echo "$EPOCHREALTIME" > '${execFile}'`,
      `exec '${korvaneBinary}' "$@" 2> >(while IFS= read -r line; do printf '%s %s\\n' "$EPOCHREALTIME" "$line"; done >'${errFile}')`,
      "",
    ].join("\n"),
  );
  chmodSync(wrapper, 0o755);
  return { wrapper, execFile, pidFile, errFile };
}

export class DrivenKorvane {
  private constructor(
    readonly driver: WebDriver,
    readonly pid: number,
    /** Wall-clock milliseconds of the program's exec. */
    readonly execAt: number,
    readonly stderrFile: string,
    private readonly byLabel: Map<string, string>,
  ) {}

  static async launch(env: NodeJS.ProcessEnv): Promise<DrivenKorvane> {
    const files = writeWrapper(env.HOME!);
    const driver = await WebDriver.start(files.wrapper, ["--automation"], { ...env });
    try {
      const pid = Number(await until("the program's pid", () => existsSync(files.pidFile) && readFileSync(files.pidFile, "utf8").trim()));
      const execAt = Number(await until("the exec time", () => existsSync(files.execFile) && readFileSync(files.execFile, "utf8").trim())) * 1000;
      await driver.setScriptTimeout(120_000);
      return new DrivenKorvane(driver, pid, execAt, files.errFile, new Map());
    } catch (err) {
      await driver.stop();
      throw err;
    }
  }

  /** Finds the window whose page has `label` and makes it the current one. */
  async use(label: string, limitMs = 20_000): Promise<void> {
    const known = this.byLabel.get(label);
    if (known) {
      try {
        await this.driver.switchTo(known);
        const here = await this.driver.execute("return window.__KORVANE__ ? window.__KORVANE__.label : null;");
        if (here === label) return;
      } catch {
        // the window went; look again
      }
      this.byLabel.delete(label);
    }
    await until(
      `the ${label} window`,
      async () => {
        for (const handle of await this.driver.handles()) {
          if ([...this.byLabel.values()].includes(handle)) continue;
          await this.driver.switchTo(handle);
          const here = await this.driver.execute<string | null>("return window.__KORVANE__ ? window.__KORVANE__.label : null;");
          if (here) this.byLabel.set(here, handle);
          if (here === label) return true;
        }
        return false;
      },
      limitMs,
      100,
    );
  }

  /** Closes the blank window the automation session opened for itself. */
  async closeAutomationWindow(): Promise<void> {
    for (const handle of await this.driver.handles()) {
      await this.driver.switchTo(handle);
      const label = await this.driver.execute<string | null>("return window.__KORVANE__ ? window.__KORVANE__.label : null;");
      if (label === null) {
        await this.driver.closeWindow();
        break;
      }
    }
    const first = (await this.driver.handles())[0];
    if (first) await this.driver.switchTo(first);
  }

  /** Calls the channel from the current page and returns the answer (or throws its error). */
  async invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
    const answer = await this.driver.executeAsync<{ ok: boolean; value?: T; error?: string }>(
      `const [cmd, args, done] = arguments;
       window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd, args })
         .then((value) => done({ ok: true, value: value === undefined ? null : value }),
               (error) => done({ ok: false, error: String(error && error.message) }));`,
      [cmd, args],
    );
    if (!answer.ok) throw new Error(`${cmd}: ${answer.error}`);
    return answer.value as T;
  }

  /** The program's tree, without the wrapper's line stamper. */
  memory(): TreeMemory {
    return treeMemory(this.pid, ["bash"]);
  }

  /** Wall-clock milliseconds at which the hub page said it had started, once it did. */
  hubReadyAt(): number | undefined {
    return hubReadyIn(this.stderr());
  }

  stderr(): string {
    return existsSync(this.stderrFile) ? readFileSync(this.stderrFile, "utf8") : "";
  }

  async stop(): Promise<void> {
    await this.driver.stop();
    await stopProcess(this.pid);
  }
}

/** The hub page's start line ("korvane hub <version> started ...") in stamped output. */
export function hubReadyIn(stampedOutput: string): number | undefined {
  const line = stampedOutput.split("\n").find((l) => / korvane hub \S+ started/.test(l));
  return line ? Number(line.slice(0, line.indexOf(" "))) * 1000 : undefined;
}

/** Korvane started as a user starts it (no automation), through the same wrapper. */
export class PlainKorvane {
  private constructor(
    readonly pid: number,
    readonly execAt: number,
    private readonly errFile: string,
  ) {}

  static async launch(env: NodeJS.ProcessEnv, args: string[] = []): Promise<PlainKorvane> {
    const files = writeWrapper(env.HOME!);
    const child = spawn(files.wrapper, args, { env: { ...env, KORVANE_CONSOLE: "1" }, stdio: "ignore" });
    child.unref();
    const pid = child.pid!;
    const execAt = Number(await until("the exec time", () => existsSync(files.execFile) && readFileSync(files.execFile, "utf8").trim())) * 1000;
    return new PlainKorvane(pid, execAt, files.errFile);
  }

  stderr(): string {
    return existsSync(this.errFile) ? readFileSync(this.errFile, "utf8") : "";
  }

  async hubReady(limitMs = 60_000): Promise<number> {
    return until("the hub page to start", () => hubReadyIn(this.stderr()), limitMs);
  }

  memory(): TreeMemory {
    return treeMemory(this.pid, ["bash"]);
  }

  async stop(): Promise<void> {
    await stopProcess(this.pid);
  }
}

/** SIGTERM (the program saves its state and ends), SIGKILL when it does not end in 10 s. */
export async function stopProcess(pid: number): Promise<void> {
  try {
    process.kill(pid, "SIGTERM");
  } catch {
    return;
  }
  await until("the program to end", () => !existsSync(`/proc/${pid}`) || readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z "), 10_000).catch(() => {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // gone meanwhile
    }
  });
}

/** Wall-clock milliseconds at which the current page's load event ended, once it did. */
export async function loadEndedAt(k: DrivenKorvane): Promise<number | undefined> {
  const at = await k.driver.execute<number>(
    `const n = performance.getEntriesByType("navigation")[0];
     return document.readyState === "complete" && n && n.loadEventEnd > 0 ? performance.timeOrigin + n.loadEventEnd : 0;`,
  );
  return at > 0 ? at : undefined;
}

/** Waits until every window of `labels` has loaded its page; their load-end times by label. */
export async function waitLoaded(k: DrivenKorvane, labels: readonly string[]): Promise<Record<string, number>> {
  const out: Record<string, number> = {};
  for (const label of labels) {
    out[label] = await until(`the ${label} page to load`, async () => {
      await k.use(label);
      return loadEndedAt(k);
    });
  }
  return out;
}

/** Calls a hub operation from the main window, as the other pages do (hub:call, answered by hub:reply). */
export async function hubCall(k: DrivenKorvane, method: string, args: unknown[]): Promise<void> {
  await k.use("main");
  const reply = await k.driver.executeAsync<{ ok: boolean; error?: string }>(
    `const [method, args, done] = arguments;
     const key = window.__KORVANE__.key;
     const post = (cmd, a) => window.webkit.messageHandlers.korvane.postMessage({ key, cmd, args: a });
     const id = crypto.randomUUID();
     window.addEventListener("korvane:message", function on(e) {
       const m = e.detail;
       if (m && m.kind === "event" && m.event === "hub:reply" && m.payload && m.payload.id === id) {
         window.removeEventListener("korvane:message", on);
         done(m.payload);
       }
     });
     post("event.listen", { event: "hub:reply" })
       .then(() => post("event.emit", { event: "hub:call", payload: { id, method, args } }))
       .catch((err) => done({ ok: false, error: String(err && err.message) }));`,
    [method, args],
  );
  if (!reply.ok) throw new Error(`hub ${method}: ${reply.error}`);
}

export const widgetKinds = ["nownext", "today", "focus", "capture", "braindump", "checkin", "reminder"] as const;
export const widgetLabel = (kind: string) => (kind === "nownext" ? "widget" : `widget-${kind}`);

/** Turns the widget kinds on (and every other one off) through the hub, and waits for their pages. */
export async function showWidgets(k: DrivenKorvane, kinds: readonly string[]): Promise<string[]> {
  const patch = Object.fromEntries(widgetKinds.map((kind) => [kind, { enabled: kinds.includes(kind) }]));
  await hubCall(k, "setWidgets", [patch]);
  const labels = kinds.map(widgetLabel);
  await waitLoaded(k, labels);
  return labels;
}
