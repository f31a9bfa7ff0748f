// Page-side bindings of the shell's window service. Operations on a window
// name it by its label. Positions and outer sizes are physical pixels; sizes
// that a page sets are logical pixels.

import { currentLabel, invoke, registerCallback, unregisterCallback } from "./core";
import { type EventHandler, type UnlistenFn, listen } from "./event";

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface PhysicalSize {
  width: number;
  height: number;
}

export interface Monitor {
  name: string | null;
  /** The top-left corner in the desktop's coordinate space. */
  position: PhysicalPosition;
  size: PhysicalSize;
  /** The part that panels and docks leave free. */
  workArea: { position: PhysicalPosition; size: PhysicalSize };
  scaleFactor: number;
}

interface MonitorAnswer {
  name: string | null;
  position: PhysicalPosition;
  size: PhysicalSize;
  work_area: { position: PhysicalPosition; size: PhysicalSize };
  scale_factor: number;
}

function monitorOf(answer: MonitorAnswer | null): Monitor | null {
  if (answer === null) return null;
  return {
    name: answer.name,
    position: answer.position,
    size: answer.size,
    workArea: answer.work_area,
    scaleFactor: answer.scale_factor,
  };
}

/** A new web-view window. Options left out keep the shell's defaults. */
export interface WindowOptions {
  label: string;
  /** An embedded page with its query, relative to the pages' origin: "widget.html?kind=today". */
  url: string;
  title?: string;
  /** Logical pixels. */
  width?: number;
  height?: number;
  decorations?: boolean;
  /**
   * See-through: the shell shows the page (which paints itself opaque) clipped to its rounded
   * corners, at the opacity the page sets with `setOpacity`; nothing shows until it does.
   */
  transparent?: boolean;
  /** The corners of a see-through window, logical pixels (square by default). */
  cornerRadius?: number;
  shadow?: boolean;
  /** Kept out of the taskbar and the pager. */
  skipTaskbar?: boolean;
  resizable?: boolean;
  /** Takes the keyboard focus when shown. */
  focus?: boolean;
  visible?: boolean;
  alwaysOnTop?: boolean;
  alwaysOnBottom?: boolean;
  /** Its page's reading direction: a window without a saved position goes to the end side. */
  direction?: "ltr" | "rtl";
}

export class AppWindow {
  constructor(readonly label: string) {}

  /** Listens to events addressed to this window (and to those sent to all windows). */
  listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
    return listen(event, handler, { target: this.label });
  }

  private async call<T = void>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`window.${operation}`, { label: this.label, ...args });
  }

  async show(): Promise<void> {
    await this.call("show");
  }

  async hide(): Promise<void> {
    await this.call("hide");
  }

  async setFocus(): Promise<void> {
    await this.call("set_focus");
  }

  async setPosition(position: PhysicalPosition): Promise<void> {
    await this.call("set_position", { x: position.x, y: position.y });
  }

  /** Logical pixels; resolves once the size is applied, so a size query after it sees the new size. */
  async setSize(size: { width: number; height: number }): Promise<void> {
    await this.call("set_size", { width: size.width, height: size.height });
  }

  async setAlwaysOnTop(on: boolean): Promise<void> {
    await this.call("set_always_on_top", { on });
  }

  async setAlwaysOnBottom(on: boolean): Promise<void> {
    await this.call("set_always_on_bottom", { on });
  }

  /** How much of a see-through window shows, 0 to 1, where a compositing manager blends it. */
  async setOpacity(opacity: number): Promise<void> {
    await this.call("set_opacity", { opacity });
  }

  /** With `ignore`, clicks pass through the window to whatever lies beneath. */
  async setIgnoreCursorEvents(ignore: boolean): Promise<void> {
    await this.call("set_ignore_cursor_events", { ignore });
  }

  /** Moves the window with the pointer while the pressed mouse button stays down. */
  async startDragging(): Promise<void> {
    await this.call("start_dragging");
  }

  /** Destroys the window (not only hides it); its label is free at once. */
  async destroy(): Promise<void> {
    await this.call("destroy");
  }

  outerPosition(): Promise<PhysicalPosition> {
    return this.call<PhysicalPosition>("outer_position");
  }

  outerSize(): Promise<PhysicalSize> {
    return this.call<PhysicalSize>("outer_size");
  }

  scaleFactor(): Promise<number> {
    return this.call<number>("scale_factor");
  }

  async currentMonitor(): Promise<Monitor | null> {
    return monitorOf(await this.call<MonitorAnswer | null>("current_monitor"));
  }

  async primaryMonitor(): Promise<Monitor | null> {
    return monitorOf(await this.call<MonitorAnswer | null>("primary_monitor"));
  }
}

/** The window this page runs in. */
export function currentWindow(): AppWindow {
  return new AppWindow(currentLabel());
}

/** The window with this label, or null when there is none. */
export async function getWindow(label: string): Promise<AppWindow | null> {
  return (await invoke<boolean>("window.exists", { label })) ? new AppWindow(label) : null;
}

/** Resolves once the window exists; fails when the label is taken. */
export async function createWindow(options: WindowOptions): Promise<AppWindow> {
  await invoke("window.create", {
    label: options.label,
    url: options.url,
    title: options.title,
    width: options.width,
    height: options.height,
    decorations: options.decorations,
    transparent: options.transparent,
    corner_radius: options.cornerRadius,
    shadow: options.shadow,
    skip_taskbar: options.skipTaskbar,
    resizable: options.resizable,
    focus: options.focus,
    visible: options.visible,
    always_on_top: options.alwaysOnTop,
    always_on_bottom: options.alwaysOnBottom,
    direction: options.direction,
  });
  return new AppWindow(options.label);
}

export async function monitorFromPoint(x: number, y: number): Promise<Monitor | null> {
  return monitorOf(await invoke<MonitorAnswer | null>("window.monitor_from_point", { x, y }));
}

/** The pointer's position on the desktop, physical pixels. */
export function cursorPosition(): Promise<PhysicalPosition> {
  return invoke<PhysicalPosition>("window.cursor_position");
}

// A stream of answers from the window service: `listen_<name>` with a callback,
// `unlisten_<name>` to stop it.
async function follow<T>(name: string, handler: (value: T) => void): Promise<UnlistenFn> {
  const callbackId = registerCallback<T>(handler);
  try {
    await invoke(`window.listen_${name}`, { callback_id: callbackId });
  } catch (err) {
    unregisterCallback(callbackId);
    throw err;
  }
  return () => {
    unregisterCallback(callbackId);
    invoke(`window.unlisten_${name}`, { callback_id: callbackId }).catch(() => undefined);
  };
}

/**
 * Calls `handler` with the new outer position each time the window this page
 * runs in moves. Resolves, once the shell has taken the request, with the
 * function that stops it.
 */
export function onMoved(handler: (position: PhysicalPosition) => void): Promise<UnlistenFn> {
  return follow("moved", handler);
}

/**
 * Calls `handler` at once with whether a compositing manager draws the screen
 * (only then does a transparent window show what lies beneath it), and again
 * whenever one starts or stops. Resolves with the function that stops it.
 */
export function onCompositedChanged(handler: (composited: boolean) => void): Promise<UnlistenFn> {
  return follow("composited", handler);
}
