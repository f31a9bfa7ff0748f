import type { MouseEvent } from "react";

// What takes a press itself: a drag starts anywhere else in the widget.
const interactive =
  "button, input, textarea, select, a, label, [role='button'], [role='radio'], [contenteditable]";

/** Whether a press of this button on this element should move the window. */
export function startsDrag(target: EventTarget | null, button: number): boolean {
  if (button !== 0) return false;
  return !(target instanceof Element) || target.closest(interactive) === null;
}

/**
 * The props that make an element a window drag region: pressing the main
 * button on its background, text or rows moves the window, while its buttons
 * and fields stay clickable.
 */
export function dragRegion(startDragging: () => Promise<void>) {
  return {
    onMouseDown(event: MouseEvent) {
      if (!startsDrag(event.target, event.button)) return;
      // The text under the pointer is not selected while the window moves.
      event.preventDefault();
      startDragging().catch(() => undefined);
    },
  };
}
