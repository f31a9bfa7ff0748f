// Text typed and not yet sent or saved, kept in the shared store under the
// signed-in account so that it survives a restart, a quit and a rebuild of the
// page. Each window writes its own key (the main window `drafts`, each
// capturing widget its own), which holds the drafts of that window's places.

import { accountStore } from "./account-store";
import type { KvStore } from "./kv-store";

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

type Drafts = Record<string, string>;

function parseDrafts(text: string | null): Drafts {
  if (text === null) return {};
  try {
    const stored: unknown = JSON.parse(text);
    if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return {};
    return Object.fromEntries(
      Object.entries(stored).filter((entry): entry is [string, string] => typeof entry[1] === "string"),
    );
  } catch {
    return {};
  }
}

/**
 * The drafts of the sign-in current when the book is made. A field makes its
 * book when it first shows, so what it writes later (a send that ends after a
 * sign-out, say) still belongs to the account it was typed under.
 */
export function draftBook(kv: KvStore): DraftBook {
  const store = accountStore(kv);
  return {
    read: ({ key, place }) => parseDrafts(store.get(key))[place] ?? null,
    write({ key, place }, text) {
      const drafts = parseDrafts(store.get(key));
      if (text === "") {
        if (!(place in drafts)) return;
        delete drafts[place];
      } else if (drafts[place] === text) return;
      else drafts[place] = text;
      if (Object.keys(drafts).length === 0) store.remove(key);
      else store.set(key, JSON.stringify(drafts));
    },
  };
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
