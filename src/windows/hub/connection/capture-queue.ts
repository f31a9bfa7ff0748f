// Captured texts that have not reached the server yet, kept in the shared
// store so that they survive a crash, a quit and a sign-out, and sent again in
// order when the connection is back.

import { ApiError } from "../../../shared/api";
import { type KvStore, storageKeys } from "../../../shared/platform/kv-store";
import type { Clock } from "../../../shared/theme";

export interface CaptureQueueItem {
  /** Sent as the Idempotency-Key of every attempt, so the server keeps the capture once. */
  key: string;
  text: string;
  /** When it was queued (UTC, milliseconds); stored only. */
  queuedAt: string;
}

function isItem(value: unknown): value is CaptureQueueItem {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const item = value as Record<string, unknown>;
  return typeof item.key === "string" && typeof item.text === "string" && typeof item.queuedAt === "string";
}

/**
 * True when the server refused the capture for good: a status from 400 to 499
 * other than 401 (the token), 408 (request time-out) and 429 (too many
 * requests), which are worth another attempt later.
 */
export function refusedForGood(err: unknown): boolean {
  return (
    err instanceof ApiError && err.status >= 400 && err.status <= 499 && ![401, 408, 429].includes(err.status)
  );
}

export class CaptureQueue {
  flushing = false;

  constructor(
    readonly kv: KvStore,
    readonly clock: Clock,
    readonly newKey: () => string,
  ) {}

  /**
   * The stored list, oldest first. Text that is not a JSON list reads as
   * empty; an item that is not well formed is skipped and the others kept.
   */
  items(): CaptureQueueItem[] {
    const text = this.kv.get(storageKeys.captureQueue);
    if (text === null) return [];
    let stored: unknown;
    try {
      stored = JSON.parse(text);
    } catch {
      return [];
    }
    if (!Array.isArray(stored)) return [];
    return stored.filter(isItem).map(({ key, text, queuedAt }) => ({ key, text, queuedAt }));
  }

  enqueue(text: string): CaptureQueueItem {
    const item = { key: this.newKey(), text, queuedAt: this.clock.now().toISOString() };
    this.save([...this.items(), item]);
    return item;
  }

  remove(key: string): void {
    const items = this.items();
    const kept = items.filter((item) => item.key !== key);
    if (kept.length !== items.length) this.save(kept);
  }

  save(items: readonly CaptureQueueItem[]): void {
    this.kv.set(storageKeys.captureQueue, JSON.stringify(items));
  }

  /**
   * Sends the stored items in order; gives how many reached the server. An
   * item refused for good is dropped; any other failure ends the flush with
   * that item and the later ones kept in place. One flush at a time: a second
   * one gives 0 at once.
   */
  async flush(send: (item: CaptureQueueItem) => Promise<unknown>): Promise<number> {
    if (this.flushing) return 0;
    this.flushing = true;
    let sent = 0;
    try {
      for (const item of this.items()) {
        try {
          await send(item);
        } catch (err) {
          if (!refusedForGood(err)) break;
          this.remove(item.key);
          continue;
        }
        sent += 1;
        this.remove(item.key);
      }
    } finally {
      this.flushing = false;
    }
    return sent;
  }
}
