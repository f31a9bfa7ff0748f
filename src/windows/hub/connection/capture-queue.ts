// Captured texts that have not reached the server yet, kept in the shared
// store so that they survive a crash, a quit and a sign-out, and sent again in
// order when the connection is back.

import { refusedForGood } from "../../../shared/api";
import { belongsTo, claimed } from "../../../shared/platform/account-store";
import { type KvStore, storageKeys } from "../../../shared/platform/kv-store";
import type { Clock } from "../../../shared/theme";

// The queue's callers tell a refusal for good apart with it.
export { refusedForGood };

export interface CaptureQueueItem {
  /** Sent as the Idempotency-Key of every attempt, so the server keeps the capture once. */
  key: string;
  text: string;
  /** When it was queued (UTC, milliseconds); stored only. */
  queuedAt: string;
  /**
   * The id of the user it was captured under; it goes to that account only.
   * Absent for items made signed out or stored before accounts were kept: the
   * first account that signs in claims them.
   */
  account?: string;
}

function isItem(value: unknown): value is CaptureQueueItem {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const item = value as Record<string, unknown>;
  return (
    typeof item.key === "string" &&
    typeof item.text === "string" &&
    typeof item.queuedAt === "string" &&
    (item.account === undefined || typeof item.account === "string")
  );
}

function readItems(kv: KvStore, key: string): CaptureQueueItem[] {
  const text = kv.get(key);
  if (text === null) return [];
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(stored)) return [];
  return stored
    .filter(isItem)
    .map(({ key, text, queuedAt, account }) =>
      account === undefined ? { key, text, queuedAt } : { key, text, queuedAt, account },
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
    return readItems(this.kv, storageKeys.captureQueue);
  }

  /** The items that wait for this account (or for nobody in particular). */
  pendingFor(account: string | null): CaptureQueueItem[] {
    // Items are marked with the account only: its own, or nobody's yet.
    return this.items().filter((item) => belongsTo(item, { account, device: null }));
  }

  /** Items the server refused for good, oldest first, kept for the user. */
  refused(): CaptureQueueItem[] {
    return readItems(this.kv, storageKeys.captureRefused);
  }

  /** The items of nobody become this account's. */
  claim(account: string): void {
    const items = this.items();
    if (items.every((item) => item.account !== undefined)) return;
    this.save(items.map((item) => (item.account === undefined ? claimed(item, { account }) : item)));
  }

  /**
   * `key`: the key the caller already sent the text under, so that the server
   * keeps it once; a new one when absent. A key already waiting is not queued twice.
   */
  enqueue(text: string, account: string | null = null, key: string = this.newKey()): CaptureQueueItem {
    const items = this.items();
    const waiting = items.find((item) => item.key === key);
    if (waiting) return waiting;
    const queuedAt = this.clock.now().toISOString();
    const item: CaptureQueueItem =
      account === null ? { key, text, queuedAt } : { key, text, queuedAt, account };
    this.save([...items, item]);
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

  /** Moves the item out of the queue into the refused list, so that nothing is lost. */
  setAside(item: CaptureQueueItem): void {
    this.kv.set(storageKeys.captureRefused, JSON.stringify([...this.refused(), item]));
    this.remove(item.key);
  }

  /**
   * Sends this account's stored items (and nobody's) in order; gives how many
   * reached the server and the items it refused for good, which are set aside.
   * Any other failure ends the flush with that item and the later ones kept in
   * place. Other accounts' items stay queued. One flush at a time: a second one
   * gives nothing at once.
   */
  async flush(
    send: (item: CaptureQueueItem) => Promise<unknown>,
    account: string | null = null,
  ): Promise<{ sent: number; refused: CaptureQueueItem[] }> {
    const outcome = { sent: 0, refused: [] as CaptureQueueItem[] };
    if (this.flushing) return outcome;
    this.flushing = true;
    try {
      for (const item of this.pendingFor(account)) {
        try {
          await send(item);
        } catch (err) {
          if (!refusedForGood(err)) break;
          this.setAside(item);
          outcome.refused.push(item);
          continue;
        }
        outcome.sent += 1;
        this.remove(item.key);
      }
    } finally {
      this.flushing = false;
    }
    return outcome;
  }
}
