// The key-value store that every window shares: the origin's local storage.
// No operation ever fails towards its caller; storage that cannot be read
// reads as absent.

/** The keys that several modules share; each name is its key text. */
export const storageKeys = {
  serverUrl: "serverUrl",
  deviceId: "deviceId",
  nowNextCache: "nowNextCache",
  captureQueue: "captureQueue",
  /** Captures the server refused for good, kept for the user instead of dropped. */
  captureRefused: "captureRefused",
  /** The signed-in user's id: queued captures and drafts go to the account they were made under. */
  accountId: "accountId",
  opacity: "opacity",
  snoozeShortMin: "snoozeShortMin",
  autostartInitialised: "autostartInitialised",
  locale: "locale",
  appearance: "appearance",
  widgets: "widgets",
  onboarding: "onboarding",
  /** The focus view's paused session, chosen step and break end (the account's). */
  focusPaused: "focusPaused",
  focusStep: "focusStep",
  focusBreakUntil: "focusBreakUntil",
  /** Text typed and not yet sent or saved: the main window's, and each capturing widget's. */
  drafts: "drafts",
  captureWidgetDraft: "captureWidgetDraft",
  braindumpWidgetDraft: "braindumpWidgetDraft",
} as const;

export interface KvStore {
  /** The stored text, or null when the key is absent or the storage cannot be read. */
  get(key: string): string | null;
  /** Stores the text; a full or unavailable storage is ignored. */
  set(key: string, value: string): void;
  remove(key: string): void;
}

/** A store over the shared storage (`storage` only for tests). */
export function createKvStore(storage: () => Storage = () => globalThis.localStorage): KvStore {
  return {
    get(key) {
      try {
        return storage().getItem(key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        storage().setItem(key, value);
      } catch {
        // Full or unavailable: the value is simply not kept.
      }
    },
    remove(key) {
      try {
        storage().removeItem(key);
      } catch {
        // Unavailable: nothing to remove from.
      }
    },
  };
}

/**
 * What `parse` (the caller's schema check) makes of the JSON stored under
 * `key`; null when the key is absent, its text is not JSON, or `parse` fails.
 */
export function readJson<T>(kv: KvStore, key: string, parse: (value: unknown) => T): T | null {
  const text = kv.get(key);
  if (text === null) return null;
  try {
    return parse(JSON.parse(text));
  } catch {
    return null;
  }
}

/** Stores a value as compact JSON; a value that JSON cannot hold is not stored. */
export function writeJson(kv: KvStore, key: string, value: unknown): void {
  let text: string | undefined;
  try {
    text = JSON.stringify(value);
  } catch {
    return;
  }
  if (text !== undefined) kv.set(key, text);
}

/** A number written as decimal text; null for absent, blank or non-finite text. */
function storedNumber(kv: KvStore, key: string): number | null {
  const text = kv.get(key);
  if (text === null || text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** The widgets' opacity: 1 unless a finite number is stored, which is kept within 0.4 .. 1. */
export function readOpacity(kv: KvStore): number {
  const value = storedNumber(kv, storageKeys.opacity);
  return value === null ? 1 : Math.min(1, Math.max(0.4, value));
}

/** The short snooze in minutes: the stored whole number, else 15. */
export function readSnoozeShortMin(kv: KvStore): number {
  const value = storedNumber(kv, storageKeys.snoozeShortMin);
  return value !== null && Number.isInteger(value) ? value : 15;
}
