import type { NowMode } from "../../shared/model";
import { type PixelSize, type WidgetSize, widgetPixelSize } from "../../shared/widgets";

/** How much larger the now/next window is in a mode. */
export function zoomScale(mode: NowMode): number {
  return mode === "important" ? 1.5 : 1;
}

export type ZoomWindow = (scale: number, base: PixelSize) => Promise<void>;

/**
 * The now/next window's zoom rule: gives the function to call with every mode
 * and the configured size. It zooms the window only when the scale changes,
 * never on a redraw; a failed zoom is left as it is (the next change zooms again).
 */
export function zoomFollower(zoom: ZoomWindow): (mode: NowMode, size: WidgetSize) => void {
  let applied = 1;
  return (mode, size) => {
    const scale = zoomScale(mode);
    if (scale === applied) return;
    applied = scale;
    zoom(scale, widgetPixelSize("nownext", size)).catch(() => undefined);
  };
}
