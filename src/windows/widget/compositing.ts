import { type UnlistenFn, stopWhenListening } from "../../shell/event";
import { onCompositedChanged } from "../../shell/window";

/**
 * Marks the page root with whether a compositing manager draws the screen
 * (`data-composited`). Without one nothing shows through the window: the widget
 * style then paints it opaque on the theme's surface, with square corners.
 * Gives the function that stops following.
 */
export function followCompositing(
  root: HTMLElement,
  follow: (handler: (composited: boolean) => void) => Promise<UnlistenFn> = onCompositedChanged,
): () => void {
  // An older shell without the answer: the page stays as it is (see-through).
  return stopWhenListening(
    follow((composited) => {
      root.dataset.composited = String(composited);
    }),
  );
}
