// Where the keyboard focus goes when the element that had it goes away.
//
// The rule is one for the whole window: the nearest sensible place that is still
// there. Each element that takes the focus is remembered as a `Spot`: the element
// and, from the nearest outwards, the places around it that could take its part:
//
// - a row of a list (`data-focus-row` inside `data-focus-rows`): the row now at the
//   same position, i.e. the next one (the last one when it was the last), and in it
//   the same control (by `data-focus-key`, else its accessible name, else its
//   position among the row's controls);
// - a scope (`data-focus-scope`: a panel, a dialog, a picker, the undo bar): its entry
//   (`data-focus-entry`) while the scope is still open, else whatever had the focus
//   before the focus went into it (its opener), found again by the same rule;
// - the view: its heading.

export const rowsAttr = "data-focus-rows";
export const rowAttr = "data-focus-row";
export const keyAttr = "data-focus-key";
export const scopeAttr = "data-focus-scope";
export const entryAttr = "data-focus-entry";

type Anchor =
  | { kind: "row"; list: HTMLElement; index: number; key: string | null; ordinal: number }
  | { kind: "scope"; scope: HTMLElement };

export interface Spot {
  readonly element: HTMLElement;
  readonly anchors: readonly Anchor[];
}

/** What had the focus before it went into each scope. */
export type Openers = Pick<WeakMap<HTMLElement, Spot>, "get">;

const focusableSelector = [
  "a[href]",
  "button",
  "input:not([type=hidden])",
  "select",
  "textarea",
  "summary",
  "[tabindex]",
  "[contenteditable=true]",
].join(",");

/** Whether the element can take the focus now: in the page, shown, not disabled and not inert. */
export function canFocus(element: Element): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.isConnected) return false;
  if (element.matches(":disabled") || element.closest("[inert]")) return false;
  if (element.closest("[hidden]")) return false;
  // jsdom lays nothing out; a browser gives no box to what is not displayed.
  return element.getClientRects().length > 0 || navigator.userAgent.includes("jsdom");
}

/** The controls of a container that Tab reaches, in document order. */
export function tabbables(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusableSelector)].filter(
    (el) => el.tabIndex >= 0 && canFocus(el),
  );
}

function rowsOf(list: HTMLElement): HTMLElement[] {
  return [...list.querySelectorAll<HTMLElement>(`[${rowAttr}]`)].filter(
    (row) => row.parentElement?.closest(`[${rowsAttr}]`) === list,
  );
}

function keyOf(element: HTMLElement): string | null {
  return element.getAttribute(keyAttr) ?? element.getAttribute("aria-label");
}

/** What to remember of the element that has just taken the focus. */
export function spotOf(element: HTMLElement): Spot {
  const anchors: Anchor[] = [];
  for (let node = element.parentElement; node; node = node.parentElement) {
    if (node.hasAttribute(scopeAttr)) anchors.push({ kind: "scope", scope: node });
    if (!node.hasAttribute(rowAttr)) continue;
    const list = node.parentElement?.closest<HTMLElement>(`[${rowsAttr}]`);
    if (!list) continue;
    anchors.push({
      kind: "row",
      list,
      index: rowsOf(list).indexOf(node),
      key: keyOf(element),
      ordinal: tabbables(node).indexOf(element),
    });
  }
  return { element, anchors };
}

function inRow(row: HTMLElement, key: string | null, ordinal: number): HTMLElement | null {
  // The same control even while it is locked (its change running): the focus waits for it.
  const same =
    key === null
      ? undefined
      : [...row.querySelectorAll<HTMLElement>(focusableSelector)].find(
          (el) => keyOf(el) === key && el.tabIndex >= 0 && !el.closest("[hidden]"),
        );
  const controls = tabbables(row);
  return same ?? controls[ordinal] ?? controls[0] ?? null;
}

/**
 * Where the focus of a spot goes when its element is gone: an element that may be
 * locked for a moment (a button disabled while its change runs), or null when
 * not even the view is left.
 */
export function rescueTarget(
  spot: Spot,
  openers: Openers,
  view: HTMLElement | null,
  seen: Set<Spot> = new Set(),
): HTMLElement | null {
  if (seen.has(spot)) return null;
  seen.add(spot);
  for (const anchor of spot.anchors) {
    if (anchor.kind === "row") {
      if (!anchor.list.isConnected) continue;
      const rows = rowsOf(anchor.list);
      if (rows.length === 0) continue;
      const row = rows[Math.min(Math.max(anchor.index, 0), rows.length - 1)];
      const target = row && inRow(row, anchor.key, anchor.ordinal);
      if (target) return target;
      continue;
    }
    const { scope } = anchor;
    if (scope.isConnected) {
      const entry = scope.hasAttribute(entryAttr)
        ? scope
        : scope.querySelector<HTMLElement>(`[${entryAttr}]`);
      if (entry && canFocus(entry)) return entry;
    }
    const opener = openers.get(scope);
    if (opener) {
      if (opener.element.isConnected && opener.element !== spot.element) return opener.element;
      const found = rescueTarget(opener, openers, view, seen);
      if (found) return found;
    }
  }
  return viewHeading(view);
}

/** The view's heading, made able to take the focus, or the view itself. */
export function viewHeading(view: HTMLElement | null): HTMLElement | null {
  if (!view?.isConnected) return null;
  const heading = view.querySelector<HTMLElement>("h1") ?? view;
  if (!heading.hasAttribute("tabindex")) heading.setAttribute("tabindex", "-1");
  return heading;
}
