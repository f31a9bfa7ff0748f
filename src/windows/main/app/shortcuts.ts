// The main window's keyboard shortcuts: Control (or Command) with K opens the
// command palette, with 1 to 9 the n-th view.

import { type ViewId, viewOrder } from "../../../shared/views";

export type Shortcut = { kind: "palette" } | { kind: "view"; view: ViewId } | null;

export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

const latin = /^[A-Za-z0-9]$/;

/**
 * The character the shortcut is read from: the produced one when it is Latin,
 * else the physical key's, so that a Hebrew layout still has Control+K.
 */
function shortcutChar({ key, code }: KeyPress): string | null {
  if (latin.test(key)) return key.toLowerCase();
  const physical = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code);
  if (!physical) return null;
  return (physical[1] ?? physical[2]!).toLowerCase();
}

export function shortcutOf(press: KeyPress): Shortcut {
  if (!(press.ctrlKey || press.metaKey) || press.altKey || press.shiftKey) return null;
  const char = shortcutChar(press);
  if (char === "k") return { kind: "palette" };
  if (char !== null && char >= "1" && char <= "9")
    return { kind: "view", view: viewOrder[Number(char) - 1]! };
  return null;
}
