// WebKitWebDriver and a W3C WebDriver client over plain HTTP: only the commands
// the flows and the bench need.
import { type ChildProcess, spawn } from "node:child_process";
import fs from "node:fs";
import { listeningPort, stopProcess } from "./processes";
import { eventually } from "./wait";

/** A WebDriver error reply, with the W3C error code. */
export class WebDriverError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(`${code}: ${message}`);
  }
}

export interface WebDriverServerOptions {
  /** Where the driver's output goes; dropped without one. */
  logFile?: string;
  /** The driver's environment, which the program it starts inherits. */
  env?: NodeJS.ProcessEnv;
}

/** One WebKitWebDriver, listening on a free port of 127.0.0.1. */
export class WebDriverServer {
  private constructor(
    private readonly child: ChildProcess,
    readonly url: string,
    readonly logFile: string | null,
  ) {}

  static async start({ logFile, env }: WebDriverServerOptions = {}): Promise<WebDriverServer> {
    const log = logFile === undefined ? "ignore" : fs.openSync(logFile, "w");
    const child = spawn("WebKitWebDriver", ["--port=0", "--host=local"], {
      env: env ?? process.env,
      stdio: ["ignore", log, log],
    });
    if (typeof log === "number") fs.closeSync(log);
    const pid = child.pid;
    if (pid === undefined) throw new Error("WebKitWebDriver did not start (is webkit2gtk-driver installed?)");
    try {
      const port = await eventually("WebKitWebDriver to listen", () => listeningPort(pid), {
        timeout: 10_000,
      });
      return new WebDriverServer(child, `http://127.0.0.1:${port}`, logFile ?? null);
    } catch (err) {
      await stopProcess(pid);
      const output = logFile === undefined ? "" : `\n${fs.readFileSync(logFile, "utf8")}`;
      throw new Error(`${(err as Error).message}${output}`);
    }
  }

  async stop(): Promise<void> {
    if (this.child.pid !== undefined) await stopProcess(this.child.pid);
  }
}

export type Capabilities = Record<string, unknown>;

async function request<T>(method: string, url: string, body: unknown, timeout: number): Promise<T> {
  const reply = await fetch(url, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const json = (await reply.json()) as { value: unknown };
  const value = json.value as { error?: string; message?: string } | null;
  if (!reply.ok || (value && typeof value === "object" && typeof value.error === "string")) {
    throw new WebDriverError(value?.error ?? `HTTP ${reply.status}`, value?.message ?? "");
  }
  return json.value as T;
}

/** The time a session gives an asynchronous script unless told otherwise. */
const defaultScriptTimeout = 30_000;

/** A WebDriver session: one start of the program under test. */
export class WebDriverSession {
  private scriptTimeout = defaultScriptTimeout;

  private constructor(
    private readonly base: string,
    readonly id: string,
    readonly capabilities: Capabilities,
  ) {}

  static async create(server: WebDriverServer, alwaysMatch: Capabilities): Promise<WebDriverSession> {
    const created = await request<{ sessionId: string; capabilities: Capabilities }>(
      "POST",
      `${server.url}/session`,
      { capabilities: { alwaysMatch } },
      30_000,
    );
    return new WebDriverSession(
      `${server.url}/session/${created.sessionId}`,
      created.sessionId,
      created.capabilities,
    );
  }

  private call<T>(method: string, path: string, body?: unknown, timeout = 15_000): Promise<T> {
    return request<T>(method, this.base + path, body, timeout);
  }

  handles(): Promise<string[]> {
    return this.call("GET", "/window/handles");
  }

  async switchTo(handle: string): Promise<void> {
    await this.call("POST", "/window", { handle });
  }

  /** Runs a function body in the current page; `arguments` are `args`. */
  execute<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.call("POST", "/execute/sync", { script, args });
  }

  /** The same for a body that calls `arguments[arguments.length - 1]` with its result. */
  executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    // The driver answers with its own timeout error first.
    return this.call("POST", "/execute/async", { script, args }, this.scriptTimeout + 10_000);
  }

  /** How long an asynchronous script may run before the driver gives up on it. */
  async setScriptTimeout(ms: number): Promise<void> {
    await this.call("POST", "/timeouts", { script: ms });
    this.scriptTimeout = ms;
  }

  async delete(): Promise<void> {
    await this.call("DELETE", "", undefined, 5_000);
  }
}
