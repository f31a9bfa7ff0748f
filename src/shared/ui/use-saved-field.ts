// A field that saves itself when the user leaves it. Its text follows the
// stored value except while the field has the focus, so a reload never
// overwrites what is being typed; Enter commits as leaving does, once, and
// keeps the keyboard in the field.

import { type KeyboardEvent, useEffect, useRef, useState } from "react";
import type { DraftSlot } from "./use-draft";

/**
 * What leaving a field does with its text: send a value, keep quiet, put the
 * stored value back (the text cannot be sent), or keep the text and mark it
 * invalid for the user to mend.
 */
export type FieldCommit<T> =
  { kind: "send"; value: T } | { kind: "keep" } | { kind: "revert" } | { kind: "invalid" };

type FieldElement = HTMLInputElement | HTMLTextAreaElement;

export interface SavedFieldOptions<T> {
  /** The stored value as the field shows it. */
  storedText: string;
  /** Reads the text when the field is left; the element tells what a number input could not read. */
  read(text: string, element: FieldElement): FieldCommit<T>;
  /**
   * Saves the value; a failed save (false) shows the stored value again, or,
   * with `keepFailed`, keeps the text for the next leaving to send again.
   */
  save(value: T): Promise<boolean>;
  /** A long text: what a failed save did not take stays in the field rather than being lost. */
  keepFailed?: boolean;
  /**
   * Where text typed and not yet saved is kept, so that it outlives the field
   * (closed, or the program ended) and is offered when it shows again; dropped
   * once saved, or when the field shows the stored value again.
   */
  draft?: DraftSlot | null;
}

export interface SavedField {
  text: string;
  /** The last reading was refused (`revert` or `invalid`), until the next one. */
  invalid: boolean;
  /** For the input or text area. */
  props: {
    value: string;
    onFocus(): void;
    onChange(event: { target: { value: string } }): void;
    onBlur(event: { currentTarget: FieldElement }): void;
  };
  /** For single-line fields: Enter commits. */
  onKeyDown(event: KeyboardEvent<FieldElement>): void;
}

/** A number input holding what it cannot read: its value is empty, whatever it shows. */
const unreadable = (element: FieldElement) => element.validity?.badInput === true;

export function useSavedField<T>({
  storedText,
  read,
  save,
  keepFailed = false,
  draft = null,
}: SavedFieldOptions<T>): SavedField {
  const [text, setText] = useState(() => draft?.kept ?? storedText);
  const [invalid, setInvalid] = useState(false);
  const editing = useRef(false);
  const stored = useRef(storedText);
  stored.current = storedText;
  // The text as typed last, for a save that fails after the user typed on.
  const latest = useRef(text);
  latest.current = text;

  // Only a change of the stored value replaces the text: a draft offered when the field showed stays.
  const followed = useRef(storedText);
  useEffect(() => {
    if (followed.current === storedText) return;
    followed.current = storedText;
    if (editing.current) return;
    setText(storedText);
    draft?.keep("");
  }, [storedText, draft]);

  // The text and the stored value when the field was last left.
  const left = useRef<{ text: string; stored: string } | null>(null);

  const showStored = (element: FieldElement) => {
    left.current = { text: stored.current, stored: stored.current };
    setText(stored.current);
    draft?.keep("");
    // What a number input cannot read never reaches the state: put the stored value back by hand.
    if (element.value !== stored.current) element.value = stored.current;
  };

  const leave = (element: FieldElement) => {
    editing.current = false;
    const last = left.current;
    if (last && last.text === text && !unreadable(element)) {
      // Left again without typing (after Enter): nothing to send, but a value stored meanwhile shows.
      if (last.stored !== stored.current) showStored(element);
      return;
    }
    const commit = read(text, element);
    setInvalid(commit.kind === "revert" || commit.kind === "invalid");
    if (commit.kind === "send") {
      const sent = text;
      left.current = { text: sent, stored: stored.current };
      const attempt = left.current;
      void save(commit.value).then((saved) => {
        // Saved: nothing is left to keep, unless the user typed on meanwhile.
        if (saved) {
          if (latest.current === sent) draft?.keep("");
          return;
        }
        // Not saved: nothing was left that the server holds, so the next leaving reads
        // the field again; the same text typed again once the server is back goes out.
        if (left.current === attempt) left.current = null;
        // Kept: the next leaving sends it again, typed on or not.
        if (keepFailed) return;
        // Shown again unless the user typed on meanwhile.
        if (latest.current === sent) {
          setText(stored.current);
          draft?.keep("");
        }
      });
    } else if (commit.kind === "invalid") {
      left.current = { text, stored: stored.current };
    } else {
      showStored(element);
    }
  };

  return {
    text,
    invalid,
    props: {
      value: text,
      onFocus: () => {
        editing.current = true;
      },
      onChange: (event) => {
        setText(event.target.value);
        draft?.keep(event.target.value);
      },
      onBlur: (event) => leave(event.currentTarget),
    },
    onKeyDown: (event) => {
      if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
      event.preventDefault();
      // Leaving commits; the focus comes straight back, so the keyboard stays in the field.
      const element = event.currentTarget;
      element.blur();
      element.focus();
    },
  };
}
