// The program's windows as the X server sees them (the shell names each window's
// role after its label), keys pressed on the display, and screenshots.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { run } from "../../support/processes";
import { testDesktop } from "./environment";

export interface X11Window {
  id: string;
  /** WM_WINDOW_ROLE: the window's label; "" for GTK's own helper windows. */
  label: string;
  /** Mapped and on screen. */
  viewable: boolean;
}

async function role(id: string): Promise<string> {
  const text = await run("xprop", ["-id", id, "WM_WINDOW_ROLE"]);
  return /WM_WINDOW_ROLE\(STRING\) = "(.*)"/.exec(text)?.[1] ?? "";
}

async function viewable(id: string): Promise<boolean> {
  return /Map State: IsViewable/.test(await run("xwininfo", ["-id", id]));
}

/** The top-level windows of a process (those that carry its _NET_WM_PID). */
export async function windowsOf(pid: number): Promise<X11Window[]> {
  let ids: string[];
  try {
    ids = (await run("xdotool", ["search", "--pid", String(pid)])).split("\n").filter(Boolean);
  } catch {
    return []; // xdotool fails when nothing matches
  }
  const windows: X11Window[] = [];
  for (const id of ids) {
    try {
      windows.push({ id, label: await role(id), viewable: await viewable(id) });
    } catch {
      // Destroyed while we looked.
    }
  }
  return windows.filter((w) => w.label !== "");
}

/**
 * Sets a property of the tests' own on a window. The X server may give a window made anew
 * the id of one that went (a program started again in its process), never the property.
 */
export async function markWindow(id: string, mark: string): Promise<void> {
  await run("xprop", ["-id", id, "-f", mark, "8s", "-set", mark, "1"]);
}

/** Whether the window carries the mark; a window gone meanwhile carries none. */
export async function isMarked(id: string, mark: string): Promise<boolean> {
  try {
    return /= "1"/.test(await run("xprop", ["-id", id, mark]));
  } catch {
    return false;
  }
}

/** Presses and releases a key combination, as xdotool names it (shift+super+space). */
export async function pressKeys(keys: string): Promise<void> {
  await run("xdotool", ["key", keys]);
}

/** Types text into the window that has the keyboard focus. */
export async function typeText(text: string): Promise<void> {
  await run("xdotool", ["type", "--delay", "20", "--", text]);
}

/** Saves what a window shows on screen as PNG. */
export async function captureWindow(id: string, file: string): Promise<void> {
  await run("import", ["-window", id, `png:${file}`]);
}

/** Saves the whole screen, or the part of it from the top-left corner to `size`, as PNG. */
export async function captureScreen(file: string, size?: { width: number; height: number }): Promise<void> {
  const crop = size ? ["-crop", `${size.width}x${size.height}+0+0`, "+repage"] : [];
  if (testDesktop !== "weston") {
    await run("import", ["-window", "root", ...crop, `png:${file}`]);
    return;
  }
  // Xwayland shows no root window: the compositor takes the picture, into the folder
  // the screenshooter runs in (Weston lets it with --debug).
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "screen-"));
  try {
    await run("weston-screenshooter", [], { cwd: dir });
    const [shot] = fs.readdirSync(dir).filter((name) => name.endsWith(".png"));
    if (!shot) throw new Error("weston-screenshooter saved no picture");
    await run("convert", [path.join(dir, shot), ...crop, `png:${file}`]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/** The depth of a window's visual: 32 for a window with an alpha channel. */
export async function windowDepth(id: string): Promise<number> {
  return Number(/Depth: (\d+)/.exec(await run("xwininfo", ["-id", id]))?.[1]);
}

/** Runs xdotool with these arguments (pointer moves, presses and releases). */
export async function xdotool(...args: string[]): Promise<void> {
  await run("xdotool", args);
}

/** Moves the pointer a little, as a user at the machine does (the idle time starts again). */
export async function nudgePointer(): Promise<void> {
  await run("xdotool", ["mousemove_relative", "--", "1", "1"]);
}
