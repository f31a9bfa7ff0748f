// The windows stacked on the X server's screen: which of them lie over a window (a
// picture of it shows what covers it), and where the pointer can rest off them all.
import { run } from "../../support/processes";
import { type ScreenArea, overlap } from "./pictures";

/** A window of the screen as the X server stacks it: a child of the root window. */
interface StackedWindow {
  id: string;
  area: ScreenArea;
  /** xwininfo's line for it: name, class, size and place. */
  line: string;
}

/** A window drawn over part of another. */
export interface CoveringWindow {
  id: string;
  area: ScreenArea;
  /** What it is, to name in a failure: xwininfo's line, and its children's for a frame. */
  what: string;
}

const childLine = /^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$/;

// xwininfo lists a window's children top-most first (the X server keeps them bottom-most first).
async function childrenOf(id: string): Promise<StackedWindow[]> {
  const text = await run("xwininfo", ["-id", id, "-children"]);
  const windows: StackedWindow[] = [];
  for (const line of text.split("\n")) {
    const m = childLine.exec(line);
    if (!m) continue;
    const [, child, width, height, x, y] = m;
    windows.push({
      id: child!,
      area: { x: Number(x), y: Number(y), width: Number(width), height: Number(height) },
      line: line.trim(),
    });
  }
  return windows;
}

/** A number xwininfo gives as "<name>: <number>". */
const numberField = (text: string, name: string) =>
  Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(text)?.[1]);

interface WindowInfo {
  root: string;
  parent: string;
  area: ScreenArea;
}

async function infoOf(id: string): Promise<WindowInfo> {
  const text = await run("xwininfo", ["-id", id, "-tree", "-stats"]);
  return {
    root: /Root window id: (0x[0-9a-f]+)/.exec(text)?.[1] ?? "",
    parent: /Parent window id: (0x[0-9a-f]+)/.exec(text)?.[1] ?? "",
    area: {
      x: numberField(text, "Absolute upper-left X"),
      y: numberField(text, "Absolute upper-left Y"),
      width: numberField(text, "Width"),
      height: numberField(text, "Height"),
    },
  };
}

/** Mapped, with its parents, and able to draw (not an input-only window). */
async function drawn(id: string): Promise<boolean> {
  const text = await run("xwininfo", ["-id", id]);
  return /Map State: IsViewable/.test(text) && /Class: InputOutput/.test(text);
}

/** The screen's root window and its size. */
async function screen(): Promise<{ root: string; area: ScreenArea }> {
  const text = await run("xwininfo", ["-root"]);
  return {
    root: /Window id: (0x[0-9a-f]+)/.exec(text)?.[1] ?? "",
    area: { x: 0, y: 0, width: numberField(text, "Width"), height: numberField(text, "Height") },
  };
}

/**
 * The windows shown over any part of window `id`: those stacked above the root's
 * child that holds it (a window manager's frame, or the window itself), drawn, and
 * overlapping its area. Its own popups count too: a picture of it shows them all the same.
 */
export async function windowsOver(id: string): Promise<CoveringWindow[]> {
  const info = await infoOf(id);
  let top = id;
  for (let parent = info.parent; parent !== info.root && parent !== ""; ) {
    top = parent;
    parent = (await infoOf(parent)).parent;
  }
  const stack = await childrenOf(info.root);
  const at = stack.findIndex((w) => w.id === top);
  if (at === -1) throw new Error(`window ${id} is not on the screen`);
  const over: CoveringWindow[] = [];
  for (const w of stack.slice(0, at)) {
    if (!overlap(w.area, info.area)) continue;
    // It may go while we look: then it covers nothing.
    if (!(await drawn(w.id).catch(() => false))) continue;
    const inside = await childrenOf(w.id).catch(() => []);
    const type = await run("xprop", ["-id", w.id, "_NET_WM_WINDOW_TYPE"]).catch(() => "");
    const what = [w.line, `  ${type.trim()}`, ...inside.slice(0, 2).map((c) => `  holding ${c.line}`)].join(
      "\n",
    );
    over.push({ id: w.id, area: w.area, what });
  }
  return over;
}

const inside = (x: number, y: number, a: ScreenArea) =>
  x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;

/**
 * Moves the pointer to a corner of the screen that no drawn window covers (else to the
 * corner farthest from `away`), so that nothing in the windows shows it hovered and no
 * tooltip opens. The move is a real one, wherever the pointer was: the idle time starts again.
 */
export async function parkPointer(away?: ScreenArea): Promise<void> {
  const { root, area } = await screen();
  const corners = [
    [area.width - 1, area.height - 1],
    [0, area.height - 1],
    [area.width - 1, 0],
    [0, 0],
  ] as const;
  const shown: ScreenArea[] = [];
  for (const w of await childrenOf(root)) {
    if (corners.some(([x, y]) => inside(x, y, w.area)) && (await drawn(w.id).catch(() => false)))
      shown.push(w.area);
  }
  const free = corners.find(([x, y]) => !shown.some((a) => inside(x, y, a)));
  const distance = ([x, y]: readonly [number, number]) =>
    away ? Math.hypot(x - (away.x + away.width / 2), y - (away.y + away.height / 2)) : 0;
  const [x, y] = free ?? [...corners].sort((a, b) => distance(b) - distance(a))[0]!;
  // Through the next pixel inwards, so that the pointer moves even when it rests there already.
  await run("xdotool", ["mousemove", String(x === 0 ? 1 : x - 1), String(y === 0 ? 1 : y - 1)]);
  await run("xdotool", ["mousemove", String(x), String(y)]);
}

/** Where window `id` lies on the screen. */
export async function areaOf(id: string): Promise<ScreenArea> {
  return (await infoOf(id)).area;
}
