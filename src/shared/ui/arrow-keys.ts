// Arrow keys in a row of choices: the focus goes from one to the next in the
// reading direction (round at the ends; Home and End to the first and last).
import type { KeyboardEvent } from "react";

/** The element an arrow key (or Home, End) goes to from the focused one, or null for any other key. */
export function arrowStep(
  items: readonly HTMLElement[],
  active: Element | null,
  key: string,
  direction: string,
): HTMLElement | null {
  const last = items.length - 1;
  if (last < 0) return null;
  const at = active === null ? -1 : (items as readonly Element[]).indexOf(active);
  const forward = direction === "rtl" ? "ArrowLeft" : "ArrowRight";
  const back = direction === "rtl" ? "ArrowRight" : "ArrowLeft";
  if (key === "Home") return items[0] ?? null;
  if (key === "End") return items[last] ?? null;
  if (key === forward || key === "ArrowDown") return items[at < 0 || at === last ? 0 : at + 1] ?? null;
  if (key === back || key === "ArrowUp") return items[at <= 0 ? last : at - 1] ?? null;
  return null;
}

/** Moves the focus among the enabled `selector` elements of the event's element; true when it did. */
export function moveByArrow(event: KeyboardEvent<HTMLElement>, selector: string): HTMLElement | null {
  const group = event.currentTarget;
  const items = [...group.querySelectorAll<HTMLElement>(selector)].filter(
    (item) => !item.matches(":disabled"),
  );
  const next = arrowStep(items, document.activeElement, event.key, getComputedStyle(group).direction);
  if (!next) return null;
  event.preventDefault();
  next.focus();
  return next;
}

/**
 * A group of buttons acting as radio buttons: one Tab stop (the checked one, else
 * the first) and the arrow keys between them. `choose` picks the one reached too;
 * where a choice is sent at once and kept (a check-in), the arrows only move and
 * Space or Enter chooses.
 */
export function radioGroupKeys(choose: boolean) {
  return {
    onKeyDown(event: KeyboardEvent<HTMLElement>) {
      const next = moveByArrow(event, "[role=radio]");
      if (next && choose) next.click();
    },
  };
}

/** The Tab stop of a button radio group: the checked one, else the first. */
export function radioTabIndex(checked: boolean, index: number, anyChecked: boolean): 0 | -1 {
  return checked || (!anyChecked && index === 0) ? 0 : -1;
}
