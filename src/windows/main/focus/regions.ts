// The window's regions in the order F6 visits them (Shift+F6 backwards), as in
// desktop programs: the navigation, the top bar, the view, the undo bar. Each is
// entered at its natural place, so the view's content and the undo bar are one key
// away wherever the focus is.
import { tabbables, viewHeading } from "./spots";

export const regionAttr = "data-focus-region";

/** Where the focus enters a region, or null when there is nothing in it to take it. */
export function regionEntry(region: HTMLElement): HTMLElement | null {
  if (region.tagName === "MAIN") return viewHeading(region);
  const current = region.querySelector<HTMLElement>("[aria-current=page]");
  return current ?? tabbables(region)[0] ?? null;
}

/** The entry of the region after (or before) the one holding `active`. */
export function nextRegionEntry(
  root: ParentNode,
  active: Element | null,
  backwards: boolean,
): HTMLElement | null {
  const regions = [...root.querySelectorAll<HTMLElement>(`[${regionAttr}]`)];
  const entries = regions.map(regionEntry);
  const at = regions.findIndex((region) => active !== null && region.contains(active));
  const count = regions.length;
  for (let step = 1; step <= count; step++) {
    const from = at === -1 ? (backwards ? count : -1) : at;
    const index = (((from + (backwards ? -step : step)) % count) + count) % count;
    const entry = entries[index];
    if (entry) return entry;
  }
  return null;
}

/** F6 alone or with Shift: which way to go; anything else: null. */
export function regionStep(event: KeyboardEvent): "forwards" | "backwards" | null {
  if (event.key !== "F6" || event.ctrlKey || event.altKey || event.metaKey) return null;
  return event.shiftKey ? "backwards" : "forwards";
}
