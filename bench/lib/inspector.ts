// WebKit's remote inspector, reached through its HTTP server (the program started with
// WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:PORT; it cannot run beside a WebDriver session):
// the pages it lists, scripts run in them, and their script heaps. The bench uses it to look
// into a page without putting the program under automation.
import WebSocket from "ws";

export interface InspectableTarget {
  /** The page's title. */
  name: string;
  url: string;
  /** The WebSocket path of its inspector connection ("/socket/1/2/WebPage"). */
  socketPath: string;
}

const entry =
  /<div class="targetname">([^<]*)<\/div><div class="targeturl">([^<]*)<\/div>.*?'\/socket\/(\d+\/\d+\/\w+)'/g;

/** The targets that the server's listing page names. */
export function parseTargets(html: string): InspectableTarget[] {
  return [...html.matchAll(entry)].map((m) => ({ name: m[1]!, url: m[2]!, socketPath: `/socket/${m[3]}` }));
}

export async function inspectableTargets(address: string): Promise<InspectableTarget[]> {
  const reply = await fetch(`http://${address}/`, { signal: AbortSignal.timeout(10_000) });
  return parseTargets(await reply.text());
}

interface Evaluated {
  result: { objectId?: string; value?: unknown; description?: string };
  wasThrown?: boolean;
}

const describe = (e: Evaluated) => e.result.description ?? "the script threw";

interface Pending {
  resolve(result: unknown): void;
  reject(err: Error): void;
}

/** One page's inspector connection; commands go to the page's own target. */
export class InspectorSession {
  private nextId = 1;
  private readonly pending = new Map<number, Pending>();
  private readonly eventHandlers = new Map<string, (params: unknown) => void>();

  private constructor(
    private readonly socket: WebSocket,
    private readonly targetId: string,
  ) {
    socket.on("message", (data) => this.receive(String(data)));
  }

  static async open(
    address: string,
    target: InspectableTarget,
    timeoutMs = 20_000,
  ): Promise<InspectorSession> {
    const socket = new WebSocket(`ws://${address}${target.socketPath}`, { maxPayload: 1 << 30 });
    const targetId = await new Promise<string>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no inspector target for ${target.url}`)), timeoutMs);
      socket.on("message", (data) => {
        const message = JSON.parse(String(data)) as {
          method?: string;
          params?: { targetInfo?: { targetId: string; type: string } };
        };
        const info = message.params?.targetInfo;
        if (message.method === "Target.targetCreated" && info?.type === "page") {
          clearTimeout(timer);
          resolve(info.targetId);
        }
      });
      socket.once("error", (err) => {
        clearTimeout(timer);
        reject(err);
      });
    });
    return new InspectorSession(socket, targetId);
  }

  private receive(text: string): void {
    const outer = JSON.parse(text) as { method?: string; params?: { targetId?: string; message?: string } };
    if (outer.method !== "Target.dispatchMessageFromTarget" || outer.params?.targetId !== this.targetId)
      return;
    const inner = JSON.parse(outer.params.message ?? "{}") as {
      id?: number;
      method?: string;
      params?: unknown;
      result?: unknown;
      error?: { message: string };
    };
    if (inner.method) this.eventHandlers.get(inner.method)?.(inner.params);
    const waiting = inner.id === undefined ? undefined : this.pending.get(inner.id);
    if (!waiting) return;
    this.pending.delete(inner.id!);
    if (inner.error) waiting.reject(new Error(inner.error.message));
    else waiting.resolve(inner.result);
  }

  /** Hears the page's events of one name (one handler a name). */
  on(method: string, handler: (params: unknown) => void): void {
    this.eventHandlers.set(method, handler);
  }

  /** One command of the inspector protocol, in the page. */
  send<T = unknown>(method: string, params: Record<string, unknown> = {}, timeoutMs = 60_000): Promise<T> {
    const id = this.nextId++;
    const message = JSON.stringify({ id, method, params });
    return new Promise<T>((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from the inspector`));
      }, timeoutMs);
      this.pending.set(id, {
        resolve: (result) => {
          clearTimeout(timer);
          resolve(result as T);
        },
        reject: (err) => {
          clearTimeout(timer);
          reject(err);
        },
      });
      this.socket.send(
        JSON.stringify({
          id,
          method: "Target.sendMessageToTarget",
          params: { targetId: this.targetId, message },
        }),
      );
    });
  }

  /** Runs an expression in the page; a promise is awaited. Its value comes back as JSON. */
  async evaluate<T = unknown>(expression: string): Promise<T> {
    // The value is wrapped, so that a promise comes back as one object to await and anything
    // else by value. The inspector keeps what it handed out until its group is released.
    const objectGroup = "bench";
    try {
      const evaluated = await this.send<Evaluated>("Runtime.evaluate", {
        expression: `Promise.resolve(${expression})`,
        objectGroup,
      });
      if (evaluated.wasThrown || !evaluated.result.objectId) throw new Error(describe(evaluated));
      const awaited = await this.send<Evaluated>("Runtime.awaitPromise", {
        promiseObjectId: evaluated.result.objectId,
        returnByValue: true,
      });
      if (awaited.wasThrown) throw new Error(describe(awaited));
      return awaited.result.value as T;
    } finally {
      await this.send("Runtime.releaseObjectGroup", { objectGroup }).catch(() => undefined);
    }
  }

  close(): void {
    for (const waiting of this.pending.values()) waiting.reject(new Error("the inspector connection closed"));
    this.pending.clear();
    this.socket.close();
  }
}

export interface HeapSummary {
  /** Bytes of every cell the snapshot holds. */
  totalBytes: number;
  /** Count and bytes per class of cell. */
  byClass: Map<string, { count: number; bytes: number }>;
}

/**
 * A heap snapshot's totals by class. The snapshot's `nodes` are flat groups of four numbers
 * (id, size, class index, flags); `nodeClassNames` names the classes.
 */
export function summariseSnapshot(snapshotData: string): HeapSummary {
  const data = JSON.parse(snapshotData) as { nodes: number[]; nodeClassNames: string[] };
  const byClass = new Map<string, { count: number; bytes: number }>();
  let totalBytes = 0;
  for (let i = 0; i + 3 < data.nodes.length; i += 4) {
    const bytes = data.nodes[i + 1]!;
    const name = data.nodeClassNames[data.nodes[i + 2]!] ?? "?";
    const entry = byClass.get(name) ?? { count: 0, bytes: 0 };
    entry.count++;
    entry.bytes += bytes;
    byClass.set(name, entry);
    totalBytes += bytes;
  }
  return { totalBytes, byClass };
}

/** After a full collection: the page's script heap by class. */
export async function heapSummary(session: InspectorSession): Promise<HeapSummary> {
  await session.send("Heap.gc");
  const { snapshotData } = await session.send<{ snapshotData: string }>("Heap.snapshot", {}, 120_000);
  return summariseSnapshot(snapshotData);
}
