// Korvane started as a user starts it (no automation), with WebKit's remote inspector open on
// a local port: the bench reaches its pages through the inspector, to call the hub as the
// windows do and to read the web process's script heap, without putting the views under
// WebDriver, whose own bookkeeping a long run would measure too.
import { createServer } from "node:net";
import { hubCallScript } from "../../tests/support/page-scripts";
import { eventually, sleep } from "../../tests/support/wait";
import { type HeapSummary, heapSummary, InspectorSession, inspectableTargets } from "./inspector";
import { PlainKorvane } from "./korvane";

/** A port that was free a moment ago. */
function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

/** The web process's memory as WebKit counts it, in MiB. */
export interface EngineMemory {
  /** The script heap (JavaScriptCore's cells and the memory they hold). */
  javascript: number;
  jit: number;
  images: number;
  layers: number;
  page: number;
  other: number;
}

export class InspectedKorvane {
  private readonly sessions = new Map<string, InspectorSession>();

  private constructor(
    private readonly program: PlainKorvane,
    private readonly address: string,
  ) {}

  static async launch(env: NodeJS.ProcessEnv): Promise<InspectedKorvane> {
    const address = `127.0.0.1:${await freePort()}`;
    const program = await PlainKorvane.launch({ ...env, WEBKIT_INSPECTOR_HTTP_SERVER: address });
    const k = new InspectedKorvane(program, address);
    try {
      await program.hubReady();
    } catch (err) {
      await k.stop();
      throw err;
    }
    return k;
  }

  get pid(): number {
    return this.program.pid;
  }

  stderr(): string {
    return this.program.stderr();
  }

  /** The inspector connection of the page whose address ends with `page` ("index.html"). */
  async page(page: string): Promise<InspectorSession> {
    const open = this.sessions.get(page);
    if (open) return open;
    const target = await eventually(`the page ${page}`, async () =>
      (await inspectableTargets(this.address)).find((t) => t.url.endsWith(`/${page}`)),
    );
    const session = await InspectorSession.open(this.address, target);
    this.sessions.set(page, session);
    return session;
  }

  /** Whether a page of this address is shown (widgets come and go). */
  async hasPage(page: string): Promise<boolean> {
    return (await inspectableTargets(this.address)).some((t) => t.url.endsWith(`/${page}`));
  }

  /** A hub operation, called from the main window's page as every window calls it. */
  async hubCall<T = unknown>(method: string, ...args: unknown[]): Promise<T> {
    const main = await this.page("index.html");
    const call = JSON.stringify([method, args, 30_000]);
    const reply = await main.evaluate<{ ok: boolean; result?: T; error?: string }>(
      `new Promise((done) => (function () { ${hubCallScript} }).apply(null, [...${call}, done]))`,
    );
    if (!reply.ok) throw new Error(`hub ${method}: ${reply.error}`);
    return reply.result as T;
  }

  /** WebKit's own count of the web process's memory, by kind (one reading of its tracker). */
  async engineMemory(): Promise<EngineMemory> {
    const main = await this.page("index.html");
    const reading = new Promise<EngineMemory>((resolve) => {
      main.on("Memory.trackingUpdate", (params) => {
        const { categories } = (params as { event: { categories: { type: string; size: number }[] } }).event;
        resolve(
          Object.fromEntries(categories.map((c) => [c.type, c.size / 1048576])) as unknown as EngineMemory,
        );
      });
    });
    await main.send("Memory.startTracking");
    try {
      return await Promise.race([
        reading,
        sleep(10_000).then(() => Promise.reject(new Error("no reading from WebKit's memory tracker"))),
      ]);
    } finally {
      await main.send("Memory.stopTracking");
    }
  }

  /** The script heap by class of cell, after a full collection (it is the whole process's heap). */
  async scriptHeap(): Promise<HeapSummary> {
    return heapSummary(await this.page("index.html"));
  }

  async stop(): Promise<void> {
    for (const session of this.sessions.values()) session.close();
    this.sessions.clear();
    await this.program.stop();
  }
}
