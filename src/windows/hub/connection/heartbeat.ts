// The device heartbeat: once a minute, the time of the user's last input at
// this computer, unless the user has been away for more than five minutes.

import type { Clock } from "../../../shared/theme";

export const heartbeatIntervalMs = 60_000;
/** Idle for longer than this: no heartbeat. */
export const idleLimitMs = 300_000;

export interface HeartbeatOptions {
  clock: Clock;
  /** Whole seconds since the last input, or null when that cannot be read. */
  idleSeconds(): Promise<number | null>;
  /** `lastInputAt` is an ISO time, or absent when the idle time is unknown. */
  send(lastInputAt?: string): Promise<unknown>;
}

export class HeartbeatLoop {
  timer: ReturnType<typeof setInterval> | null = null;

  constructor(readonly opts: HeartbeatOptions) {}

  /** Beats every minute from now on; sends nothing at once. */
  start(): void {
    if (this.timer !== null) return;
    this.timer = setInterval(() => void this.beat(), heartbeatIntervalMs);
  }

  stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  /** One heartbeat now. Never fails: a failure waits for the next beat. */
  async beat(): Promise<void> {
    try {
      const idle = await this.opts.idleSeconds();
      if (idle === null) {
        // Unknown is not away: the server still hears from this device.
        await this.opts.send();
        return;
      }
      if (idle * 1000 > idleLimitMs) return;
      await this.opts.send(new Date(this.opts.clock.now().getTime() - idle * 1000).toISOString());
    } catch {
      // Swallowed: no retry, no report.
    }
  }
}
