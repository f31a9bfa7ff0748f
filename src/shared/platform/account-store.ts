// What of the shared store belongs to the signed-in account rather than to the
// computer. Sign-out (also after the account was deleted, or when the server
// rejects the token) removes every key of `accountKeys`. What the pages keep
// for an account across sign-outs (captures not yet sent, text not yet sent)
// is kept in entries that each name whose they are, and is offered only to
// that account.

import { type KvStore, storageKeys } from "./kv-store";

/** Keys that belong to the account signed in on this computer; sign-out removes them all. */
export const accountKeys: readonly string[] = [
  storageKeys.deviceId,
  storageKeys.nowNextCache,
  storageKeys.accountId,
  storageKeys.onboarding,
  storageKeys.focusPaused,
  storageKeys.focusStep,
  storageKeys.focusBreakUntil,
];

/** Removes every key of `accountKeys`; what is kept in owned entries stays for its account. */
export function forgetAccount(kv: KvStore): void {
  for (const key of accountKeys) kv.remove(key);
}

/**
 * Whose a kept entry is: an account's (`account`, the user's id), or a
 * sign-in's whose account was not known yet when it was made (`device`, the
 * device id the server gave that sign-in; a device belongs to one account).
 * With neither it is nobody's: made while signed out, it goes to the next
 * account that takes it up.
 */
export interface Owned {
  account?: string;
  device?: string;
}

/** Who is signed in here, as far as this computer knows (both null: nobody). */
export interface SignedIn {
  account: string | null;
  device: string | null;
}

export function signedIn(kv: KvStore): SignedIn {
  return { account: kv.get(storageKeys.accountId), device: kv.get(storageKeys.deviceId) };
}

/** Whether the entry may go to whoever is signed in: its own, its sign-in's, or nobody's yet. */
export function belongsTo(entry: Owned, who: SignedIn): boolean {
  if (entry.account !== undefined) return entry.account === who.account;
  if (entry.device !== undefined) return entry.device === who.device;
  return true;
}

/** Whether the entry is certainly this one's, not merely nobody's: what deleting the account removes. */
export function ownedBy(entry: Owned, who: SignedIn): boolean {
  return belongsTo(entry, who) && (entry.account !== undefined || entry.device !== undefined);
}

/** The mark of an entry made now: the account once known, else the sign-in; signed out, none. */
export function ownerOf(who: SignedIn): Owned {
  if (who.account !== null) return { account: who.account };
  if (who.device !== null) return { device: who.device };
  return {};
}

/** Whether the entry carries exactly this mark. */
export function markedAs(entry: Owned, owner: Owned): boolean {
  return entry.account === owner.account && entry.device === owner.device;
}

/** The entry under another mark (taken up by an account, or by a sign-in). */
export function claimed<T extends Owned>(entry: T, owner: Owned): T {
  const { account: _account, device: _device, ...rest } = entry;
  return { ...rest, ...owner } as T;
}
