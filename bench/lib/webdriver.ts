// A small W3C WebDriver client: what the bench needs of WebKitWebDriver and nothing more.
import { spawn, type ChildProcess } from "node:child_process";
import { listeningPort } from "./processes";
import { until } from "./wait";

export class WebDriver {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    private readonly session: string,
  ) {}

  /** Starts WebKitWebDriver on a free port and a session whose browser is `binary args`. */
  static async start(binary: string, args: string[], env: NodeJS.ProcessEnv): Promise<WebDriver> {
    const driver = spawn("WebKitWebDriver", ["--port=0"], { env, stdio: "ignore" });
    try {
      const port = await until("WebKitWebDriver to listen", () => listeningPort(driver.pid!) ?? undefined, 10_000);
      const base = `http://127.0.0.1:${port}`;
      // The program loads its own pages: scripts need not wait for a navigation.
      const created = await call(base, "POST", "/session", {
        capabilities: {
          alwaysMatch: { pageLoadStrategy: "none", "webkitgtk:browserOptions": { binary, args } },
        },
      });
      const session = (created as { sessionId?: string }).sessionId;
      if (!session) throw new Error(`no WebDriver session: ${JSON.stringify(created)}`);
      return new WebDriver(driver, base, session);
    } catch (err) {
      driver.kill();
      throw err;
    }
  }

  async stop(): Promise<void> {
    await call(this.base, "DELETE", `/session/${this.session}`).catch(() => undefined);
    this.driver.kill();
  }

  private request(method: string, path: string, body?: unknown): Promise<unknown> {
    return call(this.base, method, `/session/${this.session}${path}`, body);
  }

  async handles(): Promise<string[]> {
    return (await this.request("GET", "/window/handles")) as string[];
  }

  async current(): Promise<string> {
    return (await this.request("GET", "/window")) as string;
  }

  async switchTo(handle: string): Promise<void> {
    await this.request("POST", "/window", { handle });
  }

  /** Closes the current window; switch to another one afterwards. */
  async closeWindow(): Promise<void> {
    await this.request("DELETE", "/window");
  }

  /** Runs a function body in the current page; `arguments` as given. */
  async execute<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return (await this.request("POST", "/execute/sync", { script, args })) as T;
  }

  /** The same for a body that calls `arguments[arguments.length - 1]` with its result. */
  async executeAsync<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return (await this.request("POST", "/execute/async", { script, args })) as T;
  }

  async setScriptTimeout(ms: number): Promise<void> {
    await this.request("POST", "/timeouts", { script: ms });
  }

  /** A PNG of the current window's page. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from((await this.request("GET", "/screenshot")) as string, "base64");
  }
}

async function call(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const reply = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = (await reply.json()) as { value?: unknown };
  const value = json.value as { error?: string; message?: string } | null | undefined;
  if (!reply.ok || (value && typeof value === "object" && "error" in value && value.error)) {
    throw new Error(`WebDriver ${method} ${path}: ${value?.error ?? reply.status} ${value?.message ?? ""}`);
  }
  return json.value;
}
