// The widget windows, kept in step with the configuration. Only the hub page
// runs these.

import { createWindow, getWindow } from "../../shell/window";
import { arrangePlacedWindows } from "../../shell/window-state";
import { strings } from "../strings";
import { designTokens } from "../theme";
import { type WidgetKind, type WidgetsConfig, widgetKinds, widgetLabel, widgetPixelSize } from "./kinds";

/** The rounded corners of a widget's window: the theme's widget radius, which its page draws its border on. */
export const widgetCornerRadius = Number.parseFloat(designTokens.radius.widget);

/** How long the shell may take to create a widget window before the pass gives up on it. */
export const widgetCreateTimeoutMs = 10_000;

/**
 * Creates the kind's window: undecorated, see-through, out of the taskbar,
 * not taking the focus, on the layer asked for. No position is given: the
 * shell restores the saved one, or places a new one at the end side of the
 * page's reading direction, which it is told. Fails with the shell's error text, or when the
 * shell has not answered within `widgetCreateTimeoutMs`.
 */
export async function createWidgetWindow(
  kind: WidgetKind,
  label: string,
  width: number,
  height: number,
  onTop: boolean,
): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(
      () =>
        reject(
          new Error(
            `window ${label} not created: the shell did not answer within ${widgetCreateTimeoutMs} ms`,
          ),
        ),
      widgetCreateTimeoutMs,
    );
  });
  const creation = createWindow({
    label,
    url: `widget.html?kind=${kind}`,
    title: label,
    width,
    height,
    decorations: false,
    transparent: true,
    cornerRadius: widgetCornerRadius,
    shadow: false,
    skipTaskbar: true,
    resizable: false,
    focus: false,
    visible: true,
    alwaysOnTop: onTop,
    alwaysOnBottom: !onTop,
    direction: strings.dir,
  });
  // A creation that fails after the pass gave up on it has nobody to tell.
  creation.catch(() => undefined);
  try {
    await Promise.race([creation, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/**
 * One pass over the kinds in order, every step awaited: a disabled kind's
 * window is destroyed; an enabled kind's window is created, or else sized,
 * layered and shown. Then the widgets still where the shell placed them are
 * stacked again along the end edge of the page's reading direction: a widget
 * that grew covers none below it, and none leaves the work area. The first
 * failing window operation ends the pass.
 */
export async function applyWidgets(config: WidgetsConfig): Promise<void> {
  // Only passes create and destroy widget windows, and passes never overlap: which windows
  // exist is asked for every kind at once, one round of the channel instead of seven.
  const existing = await Promise.all(widgetKinds.map((kind) => getWindow(widgetLabel(kind))));
  for (const [index, kind] of widgetKinds.entries()) {
    const { enabled, size, layer } = config[kind];
    const label = widgetLabel(kind);
    const window = existing[index];
    if (!enabled) {
      await window?.destroy();
      continue;
    }
    const { width, height } = widgetPixelSize(kind, size);
    const onTop = layer === "top";
    if (!window) {
      await createWidgetWindow(kind, label, width, height, onTop);
      continue;
    }
    await window.setSize({ width, height });
    await window.setAlwaysOnBottom(!onTop);
    await window.setAlwaysOnTop(onTop);
    await window.show();
  }
  await arrangePlacedWindows(strings.dir);
}

// Passes never overlap: each starts once the one before has ended, however it ended.
let chain: Promise<void> = Promise.resolve();

/**
 * Makes a pass with this configuration after the passes asked for before it.
 * Never fails: a failed pass is written to the console, and not retried.
 */
export function syncWidgets(config: WidgetsConfig): Promise<void> {
  const pass = chain
    .then(() => applyWidgets(config))
    .catch((err: unknown) => console.error("widgets not synced", err));
  chain = pass;
  return pass;
}

/** Settles once every pass asked for until now has ended; like a pass, it never fails. */
export function widgetPassesEnded(): Promise<void> {
  return chain;
}

/**
 * Makes every widget window that exists now let the mouse through (`on`) or
 * take it again, one after the other; the first failure fails the call.
 * Windows created later take the mouse.
 */
export async function setWidgetsClickThrough(on: boolean): Promise<void> {
  for (const kind of widgetKinds) {
    const window = await getWindow(widgetLabel(kind));
    await window?.setIgnoreCursorEvents(on);
  }
}
