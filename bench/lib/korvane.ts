// Korvane under the bench: the real binary started by WebKitWebDriver in automation mode
// (or as a user starts it), through a wrapper that notes the moment of exec and keeps the
// program's own pid.
import { spawn } from "node:child_process";
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { korvaneBinary } from "../../tests/support/build";
import { DrivenProgram, startUnderDriver } from "../../tests/support/driven-program";
import { makeHome } from "../../tests/support/home";
import { processTree, stopTree } from "../../tests/support/processes";
import { eventually } from "../../tests/support/wait";
import { WebDriverServer, type WebDriverSession } from "../../tests/support/webdriver";
import { type WidgetKind, widgetKinds, widgetLabel } from "../../src/shared/widgets/kinds";
import { treeMemory, type TreeMemory } from "./memory";

/** SIGTERM lets the program save its state; SIGKILL only when it has not ended after this. */
export const stopGraceMs = 10_000;

/** A private user (HOME and XDG folders) inside the bench's desktop session. */
export function freshUser(root: string): NodeJS.ProcessEnv {
  return { ...process.env, ...makeHome(root, "user").env };
}

export interface WrapperFiles {
  wrapper: string;
  execFile: string;
  pidFile: string;
  errFile: string;
}

// The wrapper is what WebKitWebDriver starts: it records the wall-clock time just before
// exec (so the program keeps the wrapper's pid) and writes each line of the program's
// error output with the wall-clock time it came (pages' console lines with KORVANE_CONSOLE=1).
export function writeWrapper(home: string, binary = korvaneBinary): WrapperFiles {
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
      `exec '${binary}' "$@" 2> >(while IFS= read -r line; do printf '%s %s\\n' "$EPOCHREALTIME" "$line"; done >'${errFile}')`,
      "",
    ].join("\n"),
  );
  chmodSync(wrapper, 0o755);
  return { wrapper, execFile, pidFile, errFile };
}

/** Wall-clock milliseconds of the program's exec, once the wrapper has written them. */
export function execTime(files: WrapperFiles): Promise<number> {
  // An empty file is one the shell has opened but not written yet.
  return eventually("the exec time", () => Number(readFileSync(files.execFile, "utf8")) * 1000 || null, {
    timeout: 20_000,
  });
}

function readStamped(errFile: string): string {
  return existsSync(errFile) ? readFileSync(errFile, "utf8") : "";
}

/** The program's tree, without the wrapper's line stamper. */
const programMemory = (pid: number): TreeMemory => treeMemory(pid, ["bash"]);

export class DrivenKorvane extends DrivenProgram {
  private constructor(
    session: WebDriverSession,
    pid: number,
    /** The driver of this launch alone: the program inherits its environment. */
    private readonly driver: WebDriverServer,
    /** Wall-clock milliseconds of the program's exec. */
    readonly execAt: number,
    readonly stderrFile: string,
  ) {
    super(session, pid);
  }

  static async launch(env: NodeJS.ProcessEnv): Promise<DrivenKorvane> {
    const files = writeWrapper(env.HOME!);
    const driver = await WebDriverServer.start({ env });
    try {
      const { session, pid } = await startUnderDriver(driver, files.wrapper, files.pidFile);
      const execAt = await execTime(files);
      // The channel measurement runs thousands of calls in one script.
      await session.setScriptTimeout(120_000);
      return new DrivenKorvane(session, pid, driver, execAt, files.errFile);
    } catch (err) {
      await driver.stop();
      throw err;
    }
  }

  memory(): TreeMemory {
    return programMemory(this.pid);
  }

  /** Wall-clock milliseconds at which the hub page said it had started, once it did. */
  hubReadyAt(): number | undefined {
    return hubReadyIn(this.stderr());
  }

  stderr(): string {
    return readStamped(this.stderrFile);
  }

  override async stop(): Promise<void> {
    try {
      await super.stop(stopGraceMs);
    } finally {
      await this.driver.stop();
    }
  }

  /** Through the program's own quit, where the next start needs what it stored. */
  override async quit(): Promise<void> {
    try {
      await super.quit();
    } catch (err) {
      await super.stop(stopGraceMs);
      throw err;
    } finally {
      await this.driver.stop();
    }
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
    /** Settles once the program has ended and been reaped. */
    private readonly ended: Promise<void>,
  ) {}

  static async launch(env: NodeJS.ProcessEnv, args: string[] = []): Promise<PlainKorvane> {
    const files = writeWrapper(env.HOME!);
    const child = spawn(files.wrapper, args, { env: { ...env, KORVANE_CONSOLE: "1" }, stdio: "ignore" });
    const ended = new Promise<void>((resolve) => child.once("exit", () => resolve()));
    try {
      return new PlainKorvane(child.pid!, await execTime(files), files.errFile, ended);
    } catch (err) {
      child.kill("SIGKILL");
      await ended;
      throw err;
    }
  }

  stderr(): string {
    return readStamped(this.errFile);
  }

  hubReady(limitMs = 60_000): Promise<number> {
    return eventually("the hub page to start", () => hubReadyIn(this.stderr()), { timeout: limitMs });
  }

  memory(): TreeMemory {
    return programMemory(this.pid);
  }

  /** Ends it with its web processes, and reaps it. */
  async stop(): Promise<void> {
    await stopTree(processTree(this.pid), stopGraceMs);
    await this.ended;
  }
}

/** Wall-clock milliseconds at which the current page's load event ended, once it did. */
export async function loadEndedAt(k: DrivenKorvane): Promise<number | undefined> {
  const at = await k.execute<number>(
    `const n = performance.getEntriesByType("navigation")[0];
     return document.readyState === "complete" && n && n.loadEventEnd > 0 ? performance.timeOrigin + n.loadEventEnd : 0;`,
  );
  return at > 0 ? at : undefined;
}

/** Waits until every window of `labels` has loaded its page; their load-end times by label. */
export async function waitLoaded(
  k: DrivenKorvane,
  labels: readonly string[],
): Promise<Record<string, number>> {
  const out: Record<string, number> = {};
  for (const label of labels) {
    out[label] = await eventually(
      `the ${label} page to load`,
      async () => {
        await k.switchTo(label);
        return loadEndedAt(k);
      },
      { timeout: 20_000 },
    );
  }
  return out;
}

// The bench speaks the pages' own widget vocabulary.
export { widgetKinds, widgetLabel } from "../../src/shared/widgets/kinds";

/** Turns the widget kinds on (and every other one off) through the hub, and waits for their pages. */
export async function showWidgets(k: DrivenKorvane, kinds: readonly WidgetKind[]): Promise<string[]> {
  const patch = Object.fromEntries(widgetKinds.map((kind) => [kind, { enabled: kinds.includes(kind) }]));
  // From the main window, as the other pages call the hub.
  await k.switchTo("main");
  await k.hubCall("setWidgets", patch);
  const labels = kinds.map(widgetLabel);
  await waitLoaded(k, labels);
  return labels;
}
