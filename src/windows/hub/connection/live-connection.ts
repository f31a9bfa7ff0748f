// The hub's one live socket to the server: reconnection after a back-off
// delay, a keep-alive ping, detection of a silent connection, and a generation
// counter that makes every callback of an abandoned socket harmless.

import { type ServerEvent, parseServerEvent } from "../../../shared/model";
import type { SocketHandle, SocketHandlers } from "../../../shared/platform/shell-bridge";
import type { Clock } from "../../../shared/theme";

export const firstRetryMs = 1000;
export const longestRetryMs = 30_000;
export const pingIntervalMs = 25_000;
/** No text frame for longer than this means the connection is lost. */
export const silenceLimitMs = 60_000;
export const pingFrame = JSON.stringify({ type: "ping" });

/** The wait before retry number `attempt` (from 0): 1000 ms doubling, at most 30000 ms. */
export function retryDelay(attempt: number): number {
  return Math.min(longestRetryMs, firstRetryMs * 2 ** attempt);
}

export interface LiveConnectionOptions {
  /** The server's socket URL. */
  url: string;
  /** The device token. */
  token: string;
  connect(url: string, headers: Record<string, string>, handlers: SocketHandlers): Promise<SocketHandle>;
  clock: Clock;
  /** Every valid event. */
  onEvent(event: ServerEvent): void;
  /** True when a socket has opened, false when an open socket was lost. */
  onStatus(connected: boolean): void;
}

/** Closes a handle that is no longer wanted; its failure changes nothing. */
function discard(handle: SocketHandle): void {
  try {
    handle.close().catch(() => undefined);
  } catch {
    // Closing is a courtesy here.
  }
}

export class LiveConnection {
  socket: SocketHandle | null = null;
  /** Retries scheduled since the last successful open or `reconnectNow`. */
  attempt = 0;
  stopped = true;
  /** Each opening, loss and stop starts a new generation; older callbacks are ignored. */
  generation = 0;
  retryTimer: ReturnType<typeof setTimeout> | null = null;
  pingTimer: ReturnType<typeof setInterval> | null = null;
  /** Epoch milliseconds of the last text frame or successful open. */
  lastMessageAt = 0;

  constructor(readonly opts: LiveConnectionOptions) {}

  start(): void {
    if (!this.stopped) return;
    this.stopped = false;
    this.open();
  }

  /** Final: the hub builds a new connection for its next sign-in. Reports no status. */
  stop(): void {
    this.stopped = true;
    this.generation += 1;
    this.cancelRetry();
    this.dropSocket();
  }

  /** Connects at once with the back-off reset (the page's network came back). */
  reconnectNow(): void {
    if (this.stopped) return;
    this.cancelRetry();
    this.attempt = 0;
    const wasOpen = this.socket !== null;
    this.dropSocket();
    if (wasOpen) this.opts.onStatus(false);
    this.open();
  }

  private open(): void {
    this.generation += 1;
    const generation = this.generation;
    const current = () => generation === this.generation;
    const handlers: SocketHandlers = {
      onText: (text) => {
        if (current()) this.onText(text);
      },
      onClose: () => {
        if (current()) this.onLost();
      },
    };
    let connecting: Promise<SocketHandle>;
    try {
      connecting = this.opts.connect(this.opts.url, { Authorization: `Bearer ${this.opts.token}` }, handlers);
    } catch (err) {
      connecting = Promise.reject(err);
    }
    connecting.then(
      (handle) => {
        // Opened after a stop, a loss or a newer opening: nobody wants it.
        if (!current()) return discard(handle);
        this.socket = handle;
        this.attempt = 0;
        this.lastMessageAt = this.opts.clock.now().getTime();
        this.pingTimer = setInterval(() => this.tick(), pingIntervalMs);
        this.opts.onStatus(true);
      },
      () => {
        if (current()) this.scheduleRetry();
      },
    );
  }

  private onText(text: string): void {
    // Any text frame is life, whether it is a valid event or not.
    this.lastMessageAt = this.opts.clock.now().getTime();
    const event = parseServerEvent(text);
    if (event) this.opts.onEvent(event);
  }

  private tick(): void {
    const socket = this.socket;
    if (!socket) return;
    if (this.opts.clock.now().getTime() - this.lastMessageAt > silenceLimitMs) {
      this.onLost();
      return;
    }
    const generation = this.generation;
    // A send that fails once this socket is gone must not touch its successor.
    const lost = () => {
      if (generation === this.generation && this.socket === socket) this.onLost();
    };
    try {
      socket.send(pingFrame).catch(lost);
    } catch {
      lost();
    }
  }

  private onLost(): void {
    if (this.stopped) return;
    this.generation += 1;
    const wasOpen = this.socket !== null;
    this.dropSocket();
    if (wasOpen) this.opts.onStatus(false);
    this.scheduleRetry();
  }

  private scheduleRetry(): void {
    if (this.stopped || this.retryTimer !== null) return;
    const delay = retryDelay(this.attempt);
    this.attempt += 1;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      this.open();
    }, delay);
  }

  private cancelRetry(): void {
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
  }

  private dropSocket(): void {
    if (this.pingTimer !== null) clearInterval(this.pingTimer);
    this.pingTimer = null;
    const socket = this.socket;
    this.socket = null;
    if (socket) discard(socket);
  }
}
