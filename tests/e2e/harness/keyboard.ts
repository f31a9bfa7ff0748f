// The keyboard as a user has it: keys pressed on the display, and where the focus
// is after them, seen on screen by its focus ring.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { expect } from "vitest";
import { eventually } from "../../support/wait";
import { pressKeys } from "./desktop";
import type { Korvane } from "./korvane";

const run = promisify(execFile);

/** What the page says of the focused element: who it is, and where its ring is drawn. */
export interface Focused {
  tag: string;
  /** Its accessible name as the page gives it (aria-label, else its label's text, else its own). */
  name: string;
  /** The name of the radio group or region it is in, if any. */
  group: string | null;
  /** The text of the list row it is in, if any. */
  row: string | null;
  /** The element that draws the ring: a segment of a choice, the task panel for its heading, else itself. */
  ring: { x: number; y: number; width: number; height: number; colour: string; style: string };
}

const focusedScript = `
const el = document.activeElement;
if (!el || el === document.body) return null;
const ringOf = el.closest(".seg") ?? (el.matches(".panel-heading") ? el.closest(".task-panel") : el);
const r = ringOf.getBoundingClientRect();
const style = getComputedStyle(ringOf);
const scale = devicePixelRatio;
return {
  tag: el.tagName.toLowerCase(),
  name: (el.getAttribute("aria-label") ?? el.labels?.[0]?.textContent ?? el.textContent ?? "").trim(),
  group: el.closest("[role=radiogroup], [role=dialog], fieldset, aside, [role=status]")?.getAttribute("aria-label") ?? null,
  row: el.closest("[data-focus-row]")?.textContent ?? null,
  ring: {
    x: Math.round(r.x * scale), y: Math.round(r.y * scale),
    width: Math.round(r.width * scale), height: Math.round(r.height * scale),
    colour: style.outlineColor, style: style.outlineStyle,
  },
};`;

export function focused(app: Korvane): Promise<Focused | null> {
  return app.execute<Focused | null>(focusedScript);
}

// Counts the key releases the page has seen: a key's own work (its keydown) is done once
// its release arrives, since the display sends both in order.
// It also keeps the last moves of the focus, for the message of a failing wait.
const releasesScript = `
if (window.__keyReleases === undefined) {
  window.__keyReleases = 0;
  window.__focusMoves = [];
  addEventListener("keyup", () => { window.__keyReleases += 1; }, true);
  addEventListener("focusin", (e) => {
    const el = e.target;
    const where = [el, el.parentElement, el.parentElement?.parentElement].map((n) => n?.className || n?.tagName).join(" < ");
    window.__focusMoves = [...window.__focusMoves.slice(-5), (el.getAttribute?.("aria-label") ?? el.textContent ?? "").trim().slice(0, 40) + " (" + where + ")"];
  }, true);
}
return window.__keyReleases;`;

/** Presses a key combination on the display and waits until the page has had it. */
export async function press(app: Korvane, keys: string): Promise<void> {
  const before = await app.execute<number>(releasesScript);
  await pressKeys(keys);
  await eventually(
    `the page to have had ${keys}`,
    async () => (await app.execute<number>(releasesScript)) > before,
  );
}

/** Tabs (or Shift+Tabs) until the focused element passes `test`; at most `limit` presses. */
export async function tabTo(
  app: Korvane,
  what: string,
  test: (f: Focused) => boolean,
  { backwards = false, limit = 80 } = {},
): Promise<Focused> {
  for (let i = 0; i < limit; i++) {
    const now = await focused(app);
    if (now && test(now)) return now;
    await press(app, backwards ? "shift+Tab" : "Tab");
  }
  throw new Error(`Tab never reached ${what}`);
}

/** Presses F6 (the next part of the window) until the focused element passes `test`. */
export async function f6To(app: Korvane, what: string, test: (f: Focused) => boolean): Promise<Focused> {
  for (let i = 0; i < 6; i++) {
    const now = await focused(app);
    if (now && test(now)) return now;
    await press(app, "F6");
  }
  throw new Error(`F6 never reached ${what}`);
}

const rgb = (css: string): [number, number, number] | null => {
  const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(css);
  return m ? [Number(m[1]), Number(m[2]), Number(m[3])] : null;
};

/**
 * Waits until the focused element passes `test`, then looks at the window on screen:
 * its focus ring, in the outline's own colour, must be drawn around it.
 */
export async function expectFocus(
  app: Korvane,
  what: string,
  test: (f: Focused) => boolean,
  picture: string,
): Promise<Focused> {
  // The page may still move (a list reloading above): the ring is looked for where the element
  // stood both before and after the picture.
  let now: Focused | null = null;
  let file: string | null = null;
  for (let attempt = 0; attempt < 10 && !file; attempt++) {
    const before = await eventually(`the focus on ${what}`, async () => {
      const f = await focused(app);
      if (f && test(f)) return f;
      // Said when the time is up: where the focus is instead.
      const moves = await app.execute<string[] | undefined>("return window.__focusMoves;");
      throw new Error(
        `the focus is on ${f ? `${f.tag} "${f.name}" in ${f.group ?? "no group"}` : "nothing"}; it went to ${(moves ?? []).join(", then ")}`,
      );
    });
    const shot = await app.screenshot("main", picture);
    const after = await focused(app);
    if (after && JSON.stringify(after) === JSON.stringify(before)) {
      now = after;
      file = shot;
    }
  }
  expect(file, `the main window on screen, still, with the focus on ${what}`).not.toBeNull();
  if (!now || !file) throw new Error("unreachable");
  expect(now.ring.style, `${what} draws an outline`).not.toBe("none");
  const colour = rgb(now.ring.colour);
  expect(colour, `the outline colour of ${what}`).not.toBeNull();
  // The outline lies just outside the box (2 pixels wide, 2 away): a band of 8 pixels around it.
  const band = 8;
  const x = Math.max(0, now.ring.x - band);
  const y = Math.max(0, now.ring.y - band);
  const width = now.ring.width + 2 * band;
  const height = now.ring.height + 2 * band;
  const { stdout } = await run(
    "convert",
    [file!, "-crop", `${width}x${height}+${x}+${y}`, "+repage", "rgb:-"],
    {
      encoding: "buffer",
      maxBuffer: 64 * 1024 * 1024,
    },
  );
  const [r, g, b] = colour!;
  let near = 0;
  for (let i = 0; i + 2 < stdout.length; i += 3) {
    const d = Math.abs(stdout[i]! - r) + Math.abs(stdout[i + 1]! - g) + Math.abs(stdout[i + 2]! - b);
    if (d < 60) near += 1;
  }
  // At least most of a 2-pixel ring around the box is of the outline's colour.
  const ring = 2 * (now.ring.width + now.ring.height);
  expect(near, `pixels of the focus ring around ${what} in ${picture}.png`).toBeGreaterThan(ring);
  return now;
}
