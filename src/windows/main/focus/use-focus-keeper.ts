import { type RefObject, useEffect } from "react";
import { type Spot, canFocus, rescueTarget, spotOf } from "./spots";

/**
 * Keeps the keyboard focus in the window: when the element that had it goes away
 * (a row done, a panel or dialog closed, a view switched), the focus moves to the
 * nearest sensible place (`rescueTarget`). An element that is only locked for a
 * moment (a button disabled while its change runs) gets the focus back when it is
 * enabled again, or passes it on by the same rule when it goes.
 *
 * Browsers fire no event when a focused element is removed, so every change of the
 * page is looked at once it has settled: a cheap check while something has the focus.
 */
export function useFocusKeeper(view: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const openers = new WeakMap<HTMLElement, Spot>();
    let last: Spot | null = null;
    let waiting: Spot | null = null;
    let timer: ReturnType<typeof setTimeout> | null = null;

    const onFocusIn = (event: FocusEvent) => {
      if (!(event.target instanceof HTMLElement)) return;
      const spot = spotOf(event.target);
      // Going into a scope from outside: what had the focus is where it comes back to.
      for (const anchor of spot.anchors) {
        if (anchor.kind !== "scope" || openers.has(anchor.scope)) continue;
        if (last && !anchor.scope.contains(last.element)) openers.set(anchor.scope, last);
      }
      last = spot;
      waiting = null;
    };

    const settle = () => {
      timer = null;
      const active = document.activeElement;
      if (active && active !== document.body && active !== document.documentElement) return;
      const from = waiting ?? last;
      if (!from) return;
      if (from.element.isConnected) {
        // Locked for now: it takes the focus back once it can. Otherwise the focus was
        // taken away on purpose (a click on nothing), and stays where it is.
        if (!canFocus(from.element)) waiting = from;
        else if (from === waiting) from.element.focus();
        return;
      }
      const target = rescueTarget(from, openers, view.current);
      if (!target) return;
      if (canFocus(target)) target.focus();
      else waiting = spotOf(target);
    };
    const schedule = () => {
      if (timer === null) timer = setTimeout(settle, 0);
    };

    const observer = new MutationObserver(schedule);
    observer.observe(document.body, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ["disabled", "hidden", "inert"],
    });
    document.addEventListener("focusin", onFocusIn);
    document.addEventListener("focusout", schedule);
    return () => {
      observer.disconnect();
      document.removeEventListener("focusin", onFocusIn);
      document.removeEventListener("focusout", schedule);
      if (timer !== null) clearTimeout(timer);
    };
  }, [view]);
}
