// Text typed and not yet sent or saved, kept in the shared store under the
// account it was typed under, so that it survives a restart, a quit, a rebuild
// of the page and a sign-out, and is offered again only to that account. Each
// window writes its own key (the main window `drafts`, each capturing widget
// its own), which holds the drafts of that window's places for every account.

import {
  type Owned,
  type SignedIn,
  belongsTo,
  claimed,
  markedAs,
  ownedBy,
  ownerOf,
  signedIn,
} from "./account-store";
import { type KvStore, readJson, storageKeys, writeJson } from "./kv-store";

/** The keys that hold drafts: a sign-out leaves them, each draft waiting for its own account. */
export const draftKeys: readonly string[] = [
  storageKeys.drafts,
  storageKeys.captureWidgetDraft,
  storageKeys.braindumpWidgetDraft,
];

/** Where a draft is kept: the window's key and the place in it that was typed into. */
export interface DraftPlace {
  key: string;
  place: string;
}

export interface DraftBook {
  /** The draft of a place; null when none is kept. */
  read(at: DraftPlace): string | null;
  /** Keeps the text as the place's draft; an empty text drops it. */
  write(at: DraftPlace, text: string): void;
}

/** One place's draft of one account (or sign-in, or nobody). */
interface Draft extends Owned {
  place: string;
  text: string;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isOwner(value: unknown): value is string | undefined {
  return value === undefined || typeof value === "string";
}

function asDraft(value: unknown): Draft | null {
  if (!isRecord(value)) return null;
  const { place, text, account, device } = value;
  if (typeof place !== "string" || typeof text !== "string" || !isOwner(account) || !isOwner(device))
    return null;
  return {
    place,
    text,
    ...(account === undefined ? {} : { account }),
    ...(device === undefined ? {} : { device }),
  };
}

/**
 * The form an earlier version kept: one record bound to the sign-in that
 * wrote it ({owner: its device id, or null signed out; value: the drafts by
 * place as JSON}). Its drafts stay that sign-in's, so no other account is
 * offered them; the sign-in still current takes them up for its account.
 */
function fromSignInRecord(stored: Record<string, unknown>): Draft[] {
  const { owner, value } = stored;
  if (typeof value !== "string" || (owner !== null && typeof owner !== "string")) return [];
  // Text that is not JSON throws, which the reader takes for no drafts.
  const places: unknown = JSON.parse(value);
  if (!isRecord(places)) return [];
  return Object.entries(places).flatMap(([place, text]) =>
    typeof text === "string" ? [{ place, text, ...(owner === null ? {} : { device: owner }) }] : [],
  );
}

function parseDrafts(stored: unknown): Draft[] {
  if (Array.isArray(stored)) return stored.map(asDraft).filter((d): d is Draft => d !== null);
  return isRecord(stored) ? fromSignInRecord(stored) : [];
}

/** The stored drafts of a key; anything not well formed reads as none. */
function readDrafts(kv: KvStore, key: string): Draft[] {
  return readJson(kv, key, parseDrafts) ?? [];
}

function saveDrafts(kv: KvStore, key: string, drafts: readonly Draft[]): void {
  if (drafts.length === 0) kv.remove(key);
  else writeJson(kv, key, drafts);
}

/** How near a draft that may be offered is to the reader: its account's, its sign-in's, nobody's. */
function nearness(draft: Draft): number {
  return draft.account !== undefined ? 0 : draft.device !== undefined ? 1 : 2;
}

/**
 * The drafts of whoever is signed in when the book is made. A field makes its
 * book when it first shows, so what it writes later (a send that ends after a
 * sign-out, say) still belongs to the account it was typed under. A draft of
 * the sign-in or of nobody that a book offers becomes the book's account's,
 * so it is never offered to another; one of another account is never offered.
 */
export function draftBook(kv: KvStore): DraftBook {
  const who = signedIn(kv);
  const owner = ownerOf(who);
  return {
    read({ key, place }) {
      const drafts = readDrafts(kv, key);
      const offered = drafts
        .filter((d) => d.place === place && belongsTo(d, who))
        .sort((a, b) => nearness(a) - nearness(b))[0];
      if (offered === undefined) return null;
      if (!markedAs(offered, owner))
        saveDrafts(
          kv,
          key,
          drafts.map((d) => (d === offered ? claimed(d, owner) : d)),
        );
      return offered.text;
    },
    write({ key, place }, text) {
      const drafts = readDrafts(kv, key);
      const mine = drafts.find((d) => d.place === place && markedAs(d, owner));
      if ((mine?.text ?? "") === text) return;
      const others = drafts.filter((d) => d !== mine);
      saveDrafts(kv, key, text === "" ? others : [...others, { place, text, ...owner }]);
    },
  };
}

/** Drops every draft of whoever is signed in (their account is gone); nobody's stay. */
export function forgetDrafts(kv: KvStore, who: SignedIn = signedIn(kv)): void {
  for (const key of draftKeys) {
    const drafts = readDrafts(kv, key);
    const kept = drafts.filter((d) => !ownedBy(d, who));
    if (kept.length !== drafts.length) saveDrafts(kv, key, kept);
  }
}

/**
 * What a field keeps after `sent` (the field's text when it was sent) went
 * out: only what was typed meanwhile. Text typed after it stays; a field
 * changed anywhere else is left whole, since what was sent cannot be told apart.
 */
export function afterSend(current: string, sent: string): string {
  if (current.trim() === sent.trim()) return "";
  if (!current.startsWith(sent)) return current;
  const rest = current.slice(sent.length);
  return rest.trim() === "" ? "" : rest.trimStart();
}

/**
 * What a field holds after `unsent`, emptied from it when it was sent, did not
 * go out: it comes back before whatever was typed meanwhile, so neither is lost.
 */
export function afterFailedSend(current: string, unsent: string): string {
  if (current.trim() === "") return unsent;
  if (current.startsWith(unsent)) return current;
  return `${unsent} ${current.trimStart()}`;
}
