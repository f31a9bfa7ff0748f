import { type KeyboardEvent, type RefObject, useEffect, useRef, useState } from "react";

export interface ConfirmationFocus<Inside extends HTMLElement> {
  /** The confirmation's control that takes the focus when it opens. */
  inside: RefObject<Inside | null>;
  /** The control that opens it, which takes the focus back when it closes. */
  opener: RefObject<HTMLButtonElement | null>;
  /** Call as the user opens the confirmation. */
  opened(): void;
  /** Call as the user closes it without confirming. */
  closed(): void;
}

/**
 * The keyboard follows a confirmation that takes the place of the control that opened
 * it: into the confirmation when the user opens it, back to the opener (made anew) when
 * the user closes it. Anything else that shows or hides it (a section shown again, a
 * confirmed change) leaves the focus where it is.
 */
export function useConfirmationFocus<Inside extends HTMLElement>(): ConfirmationFocus<Inside> {
  const next = useRef<"inside" | "opener" | null>(null);
  const inside = useRef<Inside>(null);
  const opener = useRef<HTMLButtonElement>(null);
  // After every render: the one that shows the change moves the focus.
  useEffect(() => {
    const target = next.current === "inside" ? inside : next.current === "opener" ? opener : null;
    // A control still locked by a running request takes the focus once it is enabled.
    if (!target?.current || ("disabled" in target.current && target.current.disabled)) return;
    next.current = null;
    target.current.focus();
  });
  return {
    inside,
    opener,
    opened: () => {
      next.current = "inside";
    },
    closed: () => {
      next.current = "opener";
    },
  };
}

export interface Confirmation<Inside extends HTMLElement> extends ConfirmationFocus<Inside> {
  shown: boolean;
  /** The user opens it: the focus goes in. */
  ask(): void;
  /** The user closes it without confirming: the focus goes back to the opener. */
  cancel(): void;
  /** It closes after confirming: the focus is left to what comes next. */
  end(): void;
}

/** A confirmation shown in place of its opener, with the keyboard following it. */
export function useConfirmation<Inside extends HTMLElement>(): Confirmation<Inside> {
  const [shown, setShown] = useState(false);
  const focus = useConfirmationFocus<Inside>();
  return {
    ...focus,
    shown,
    ask: () => {
      focus.opened();
      setShown(true);
    },
    cancel: () => {
      focus.closed();
      setShown(false);
    },
    end: () => setShown(false),
  };
}

/** Escape in a confirmation does what its cancel does. */
export function cancelOnEscape(cancel: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    cancel();
  };
}
