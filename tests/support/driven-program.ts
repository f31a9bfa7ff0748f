// The real program started by WebKitWebDriver in automation mode: its windows by
// label and calls from their pages. The flows and the bench each write the
// launcher the driver starts as the "browser" (it puts the program in its home
// and notes its pid and whatever else they follow) and build on this.
import fs from "node:fs";
import { hubCallScript, invokeScript, labelScript, postScript } from "./page-scripts";
import { awaitGone, processTree, stopTree } from "./processes";
import { eventually } from "./wait";
import { type Capabilities, type WebDriverServer, WebDriverSession } from "./webdriver";

/** The configured windows, created hidden at every start, in creation order. */
export const configuredLabels = ["hub", "main", "capture", "alert"] as const;

export interface DrivenStart {
  session: WebDriverSession;
  pid: number;
}

/**
 * Starts a session whose browser is `launcher --automation`, and waits until the
 * launcher has written the program's pid into `pidFile`.
 */
export async function startUnderDriver(
  driver: WebDriverServer,
  launcher: string,
  pidFile: string,
): Promise<DrivenStart> {
  const capabilities: Capabilities = {
    // The program loads its own pages; no command waits for a navigation.
    pageLoadStrategy: "none",
    "webkitgtk:browserOptions": { binary: launcher, args: ["--automation"] },
  };
  const session = await WebDriverSession.create(driver, capabilities);
  const pid = await eventually("the program's pid", () => Number(fs.readFileSync(pidFile, "utf8")) || null);
  return { session, pid };
}

export class DrivenProgram {
  /** Labels of the session's window handles; a view keeps its label. */
  private readonly labels = new Map<string, string>();

  protected constructor(
    readonly session: WebDriverSession,
    readonly pid: number,
  ) {}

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
    const handle = await eventually(`a window labelled ${label}`, async () =>
      (await this.windowLabels()).get(label),
    );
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
    const answer = await this.executeAsync<{ ok: boolean; value?: T; error?: string }>(
      invokeScript,
      cmd,
      args,
    );
    if (!answer.ok) throw new Error(answer.error);
    return answer.value as T;
  }

  /** Posts a call from the current page without waiting for its answer (the program may end). */
  async post(cmd: string, args: Record<string, unknown> = {}): Promise<void> {
    await this.execute(postScript, cmd, args);
  }

  /** A hub operation, called from the current page the way every window calls it. */
  async hubCall<T = unknown>(method: string, ...args: unknown[]): Promise<T> {
    const reply = await this.executeAsync<{ ok: boolean; result?: T; error?: string }>(
      hubCallScript,
      method,
      args,
      10_000,
    );
    if (!reply.ok) throw new Error(`hub ${method}: ${reply.error}`);
    return reply.result as T;
  }

  /**
   * Waits until the hub answers: it listens only once its page has loaded, and a call
   * made before that gets no reply. The next commands run in the page they ran in before.
   */
  async waitForHub(timeout = 60_000): Promise<void> {
    const before = await this.currentLabel().catch(() => null);
    await this.switchTo("main");
    await eventually("the hub to answer", () => this.hubCall("getState").then(() => true), { timeout });
    if (before && before !== "main") await this.switchTo(before);
  }

  /**
   * Ends the session and the program (whatever state either is in) with its helper
   * processes; SIGKILL after `grace` ms. What the program stored just before may be lost:
   * use `quit` where that matters.
   */
  async stop(grace?: number): Promise<void> {
    const tree = processTree(this.pid);
    await this.session.delete().catch(() => undefined);
    await stopTree(tree.length > 0 ? tree : [this.pid], grace);
  }

  /**
   * Ends the program through its own quit and waits until it and its helper processes
   * are gone: then what its pages stored (local storage) is on disk for the next start.
   * Rejects when it does not end in `timeout` ms; the program is then still running.
   */
  async quit(timeout = 30_000): Promise<void> {
    const tree = processTree(this.pid);
    if (tree.length > 0) {
      await this.switchTo("main");
      await this.post("quit");
      await awaitGone(tree, "the program and its web processes to end on its own quit", timeout);
    }
    await this.session.delete().catch(() => undefined);
  }
}
