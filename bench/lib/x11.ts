// A program's windows on the bench's display.
import { run } from "../../tests/support/processes";

/** Ids of the windows of `pid` on screen. */
export async function visibleWindows(pid: number): Promise<string[]> {
  try {
    return (await run("xdotool", ["search", "--onlyvisible", "--pid", String(pid)]))
      .split("\n")
      .filter(Boolean);
  } catch {
    return []; // xdotool fails when nothing matches
  }
}

/** Gives a window this inner size. */
export async function resizeWindow(id: string, size: { width: number; height: number }): Promise<void> {
  await run("xdotool", ["windowsize", id, String(size.width), String(size.height)]);
}

export async function moveWindow(id: string, at: { x: number; y: number }): Promise<void> {
  await run("xdotool", ["windowmove", id, String(at.x), String(at.y)]);
}
