// What of the shared store belongs to the signed-in account rather than to the
// computer. Sign-out (also after the account was deleted, or when the server
// rejects the token) removes every key of `accountKeys`; the values the pages
// keep for the account are moreover bound to the sign-in they were written
// under, so a value that outlived its sign-in is never offered to another.

import { type KvStore, readJson, storageKeys, writeJson } from "./kv-store";

/** Keys that belong to the account signed in on this computer; sign-out removes them all. */
export const accountKeys: readonly string[] = [
  storageKeys.deviceId,
  storageKeys.nowNextCache,
  storageKeys.accountId,
  storageKeys.onboarding,
  storageKeys.focusPaused,
  storageKeys.focusStep,
  storageKeys.focusBreakUntil,
  storageKeys.drafts,
  storageKeys.captureWidgetDraft,
  storageKeys.braindumpWidgetDraft,
];

/** Removes everything the signed-in account kept on this computer. */
export function forgetAccount(kv: KvStore): void {
  for (const key of accountKeys) kv.remove(key);
}

/** A stored value with the sign-in it belongs to (null: written while signed out). */
interface Owned {
  owner: string | null;
  value: string;
}

/** A stored owned value; anything else throws, which `readJson` reads as absent. */
function parseOwned(stored: unknown): Owned {
  if (typeof stored !== "object" || stored === null || Array.isArray(stored))
    throw new TypeError("no record");
  const { owner, value } = stored as Record<string, unknown>;
  if (typeof value !== "string" || (owner !== null && typeof owner !== "string"))
    throw new TypeError("no owned value");
  return { owner, value };
}

/**
 * The store seen by the sign-in current when it is made: every value is
 * written with that sign-in's device id (the server gives each sign-in its
 * own, and a device belongs to one account), and read back only under it. A
 * value written while signed out is nobody's: the next sign-in takes it up, as
 * the capture queue does. A value of another sign-in, or of an older form,
 * reads as absent.
 */
export function accountStore(kv: KvStore): KvStore {
  const owner = kv.get(storageKeys.deviceId);
  return {
    get(key) {
      const stored = readJson(kv, key, parseOwned);
      if (stored === null) return null;
      return stored.owner === null || stored.owner === owner ? stored.value : null;
    },
    set(key, value) {
      writeJson(kv, key, { owner, value } satisfies Owned);
    },
    remove(key) {
      kv.remove(key);
    },
  };
}
