// Window operations of the pages beyond the native commands.

import { type PhysicalPosition, currentWindow, getWindow, onMoved } from "../../../shell/window";
import { stopWhenListening } from "../../../shell/event";
import { saveWindowPositions } from "../../../shell/window-state";

/** Hides the window with this label; nothing happens when there is none. */
export async function hideWindow(label: string): Promise<void> {
  await (await getWindow(label))?.hide();
}

// The move zoomWindow made to keep the zoomed window on its monitor, so that
// zooming back can undo it.
let remembered: { from: PhysicalPosition; to: PhysicalPosition } | null = null;

/**
 * Sizes this page's window to `base` (logical pixels) times `scale`. A window
 * that would then stick out past its monitor's right or bottom edge is moved
 * in; zooming back to 1 moves it back, unless it was moved meanwhile.
 */
export async function zoomWindow(scale: number, base: { width: number; height: number }): Promise<void> {
  const window = currentWindow();
  const { x, y } = await window.outerPosition();
  await window.setSize({ width: base.width * scale, height: base.height * scale });
  if (scale === 1) {
    const move = remembered;
    remembered = null;
    if (move && move.to.x === x && move.to.y === y) await window.setPosition(move.from);
    return;
  }
  const monitor = await window.currentMonitor();
  if (!monitor) return;
  const size = await window.outerSize();
  const to = {
    x: Math.min(x, monitor.position.x + monitor.size.width - size.width),
    y: Math.min(y, monitor.position.y + monitor.size.height - size.height),
  };
  if (to.x !== x || to.y !== y) {
    remembered = { from: { x, y }, to };
    await window.setPosition(to);
  }
}

/** After the last of a run of moves, how long until the positions are saved. */
export const moveSaveDelayMs = 1000;

/**
 * Saves the windows' positions 1000 ms after this page's window stops moving.
 * Gives the function that stops watching; a save already due still happens.
 */
export function watchWindowMoves(): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return stopWhenListening(
    onMoved(() => {
      clearTimeout(timer);
      timer = setTimeout(() => void saveWindowPositions().catch(() => undefined), moveSaveDelayMs);
    }),
  );
}
