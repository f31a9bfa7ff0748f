// Page-side binding of the shell's saved window positions.

import { invoke } from "./core";

/** The parts of a window's state the shell can save, as its `flags` bits. */
const positionOnly = 2;

/** Writes the windows' saved positions now (positions only, no sizes). */
export async function saveWindowPositions(): Promise<void> {
  await invoke("window_state.save", { flags: positionOnly });
}

/**
 * Places again the windows the shell placed itself and that stand where it put them: stacked
 * along the end edge of `direction`, around the windows placed elsewhere, off the main window.
 */
export async function arrangePlacedWindows(direction: "ltr" | "rtl"): Promise<void> {
  await invoke("window_state.arrange", { direction });
}
