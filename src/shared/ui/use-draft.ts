import { useCallback, useMemo, useRef, useState } from "react";
import { type DraftPlace, afterFailedSend, afterSend, draftBook } from "../platform/drafts";
import type { KvStore } from "../platform/kv-store";

export interface Draft {
  /** The field's text: the kept draft when the field first shows. */
  text: string;
  /** Typing: the text is kept as the place's draft at once. */
  setText(text: string): void;
  /** `sent`, the field's text when it was sent, went out: only what was typed since stays; gives that. */
  sent(sent: string): string;
  /** `unsent`, taken out of the field when it was sent, did not go out: it comes back before what was typed since. */
  failed(unsent: string): void;
  /** Saved or cancelled: the field empties and nothing is kept. */
  drop(): void;
}

/** The draft of a field that holds its own text (a field saved on leaving it). */
export interface DraftSlot {
  /** What was kept when the field first showed; null when nothing was. */
  kept: string | null;
  /** Keeps the text; an empty text drops the draft. */
  keep(text: string): void;
}

/**
 * The draft of one place, for a field that keeps its own text: read once when
 * the field first shows, written by the field. Null without a store or a place.
 */
export function useDraftSlot(kv: KvStore | null, at: DraftPlace | null): DraftSlot | null {
  const [slot] = useState<DraftSlot | null>(() => {
    if (!kv || !at) return null;
    const book = draftBook(kv);
    return { kept: book.read(at), keep: (text) => book.write(at, text) };
  });
  return slot;
}

/**
 * A field's text that outlives the field: kept in the shared store under the
 * signed-in account on every change (not when the field goes, which may be at
 * a sign-out), and offered again when the same place shows, after a restart
 * too. Without a store it is the field's own state. The store, the account and
 * the place are taken once, when the field first shows.
 */
export function useDraft(kv: KvStore | null, at: DraftPlace): Draft {
  const [kept] = useState(() => (kv ? { book: draftBook(kv), at } : null));
  const [text, setShown] = useState(() => kept?.book.read(kept.at) ?? "");
  const current = useRef(text);

  const setText = useCallback(
    (next: string) => {
      current.current = next;
      setShown(next);
      kept?.book.write(kept.at, next);
    },
    [kept],
  );
  return useMemo(
    () => ({
      text,
      setText,
      sent: (sent: string) => {
        const left = afterSend(current.current, sent);
        setText(left);
        return left;
      },
      failed: (unsent: string) => setText(afterFailedSend(current.current, unsent)),
      drop: () => setText(""),
    }),
    [text, setText],
  );
}
