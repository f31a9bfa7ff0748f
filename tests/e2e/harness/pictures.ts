// What a part of the screen shows, compared pixel by pixel, and a compositing
// manager switched on and off for the pictures taken with and without one.
import { type ChildProcess, execFile, spawn } from "node:child_process";
import { run } from "../../support/processes";

export interface ScreenArea {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Saves the part of the screen at `area` (as a user sees it, windows above included) as PNG. */
export async function captureArea(file: string, area: ScreenArea): Promise<void> {
  const { x, y, width, height } = area;
  await run("import", ["-window", "root", "-crop", `${width}x${height}+${x}+${y}`, "+repage", `png:${file}`]);
}

/**
 * How many pixels of two pictures of the same size differ by more than `fuzz`
 * (a share of the colour range, for the last bit of anti-aliasing).
 */
export function differingPixels(a: string, b: string, fuzz = "3%"): Promise<number> {
  return new Promise((resolve, reject) => {
    // `compare` ends with 1 when the pictures differ and writes the count to standard error.
    execFile("compare", ["-metric", "AE", "-fuzz", fuzz, a, b, "null:"], (err, _stdout, stderr) => {
      const count = Number.parseFloat(stderr);
      if (Number.isFinite(count) && (!err || err.code === 1)) resolve(count);
      else reject(new Error(`compare ${a} ${b}: ${stderr.trim() || err?.message}`));
    });
  });
}

export const compositorProgram = "/usr/bin/xcompmgr";

/** A compositing manager on the test display until `stop`. */
export class Compositor {
  private constructor(private readonly child: ChildProcess) {}

  static start(): Compositor {
    return new Compositor(spawn(compositorProgram, [], { stdio: "ignore" }));
  }

  async stop(): Promise<void> {
    if (this.child.exitCode !== null) return;
    const ended = new Promise((resolve) => this.child.once("exit", resolve));
    this.child.kill();
    await ended;
  }
}

/** Where a window lies on the screen: its outer rectangle, physical pixels. */
export async function windowArea(
  app: { invoke<T>(cmd: string, args: Record<string, unknown>): Promise<T> },
  label: string,
): Promise<ScreenArea> {
  const at = await app.invoke<{ x: number; y: number }>("window.outer_position", { label });
  const size = await app.invoke<{ width: number; height: number }>("window.outer_size", { label });
  return { ...at, ...size };
}

/** The work area (what panels leave free) of the monitor a window is on. */
export async function workAreaOf(
  app: { invoke<T>(cmd: string, args: Record<string, unknown>): Promise<T> },
  label: string,
): Promise<ScreenArea> {
  const monitor = await app.invoke<{
    work_area: { position: { x: number; y: number }; size: { width: number; height: number } };
  }>("window.current_monitor", { label });
  return { ...monitor.work_area.position, ...monitor.work_area.size };
}

export const overlap = (a: ScreenArea, b: ScreenArea): boolean =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

export const within = (a: ScreenArea, area: ScreenArea): boolean =>
  a.x >= area.x &&
  a.y >= area.y &&
  a.x + a.width <= area.x + area.width &&
  a.y + a.height <= area.y + area.height;
