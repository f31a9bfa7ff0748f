// The widgets' vocabulary: kinds, sizes, layers, defaults, window labels and
// pixel sizes. Pure data; no window is touched here.

import type { ViewId } from "../views";

/** In this order: every pass over the widgets and the settings' list follow it. */
export const widgetKinds = [
  "nownext",
  "today",
  "focus",
  "capture",
  "braindump",
  "checkin",
  "reminder",
] as const;
export type WidgetKind = (typeof widgetKinds)[number];

/** The kinds that call the server themselves; the others show the hub's state only. */
export const serverWidgetKinds: readonly WidgetKind[] = ["today", "focus", "checkin", "reminder"];

export const widgetSizes = ["compact", "medium", "expanded"] as const;
export type WidgetSize = (typeof widgetSizes)[number];

/** `top`: always above other windows; `desktop`: always below them. */
export const widgetLayers = ["top", "desktop"] as const;
export type WidgetLayer = (typeof widgetLayers)[number];

export interface WidgetConfig {
  /** The widget's window exists and is shown. */
  enabled: boolean;
  size: WidgetSize;
  layer: WidgetLayer;
}

/** One config per kind, exactly the seven; stored as JSON under `widgets`. */
export type WidgetsConfig = Record<WidgetKind, WidgetConfig>;

/** Per kind, the members of its config to change. */
export type WidgetsPatch = Partial<Record<WidgetKind, Partial<WidgetConfig>>>;

export const defaultWidgets: Readonly<Record<WidgetKind, Readonly<WidgetConfig>>> = Object.freeze({
  nownext: { enabled: true, size: "medium", layer: "top" },
  today: { enabled: false, size: "medium", layer: "desktop" },
  focus: { enabled: false, size: "medium", layer: "desktop" },
  capture: { enabled: false, size: "compact", layer: "desktop" },
  braindump: { enabled: false, size: "medium", layer: "desktop" },
  checkin: { enabled: false, size: "compact", layer: "desktop" },
  reminder: { enabled: false, size: "medium", layer: "top" },
});

/** The kinds that onboarding offers. */
export const onboardingWidgets: readonly WidgetKind[] = ["today", "focus", "capture"];

export function isWidgetKind(value: unknown): value is WidgetKind {
  return widgetKinds.includes(value as WidgetKind);
}

/** The window label of a kind: "widget" for nownext, "widget-<kind>" for the others. */
export function widgetLabel(kind: WidgetKind): string {
  return kind === "nownext" ? "widget" : `widget-${kind}`;
}

export interface PixelSize {
  width: number;
  height: number;
}

/** Width × height in logical pixels, per kind and size. */
export const widgetPixelSizes: Readonly<Record<WidgetKind, Readonly<Record<WidgetSize, PixelSize>>>> = {
  nownext: {
    compact: { width: 300, height: 84 },
    medium: { width: 340, height: 110 },
    expanded: { width: 380, height: 150 },
  },
  today: {
    compact: { width: 260, height: 130 },
    medium: { width: 300, height: 230 },
    expanded: { width: 340, height: 340 },
  },
  focus: {
    compact: { width: 250, height: 120 },
    medium: { width: 300, height: 250 },
    expanded: { width: 340, height: 360 },
  },
  capture: {
    compact: { width: 320, height: 104 },
    medium: { width: 360, height: 150 },
    expanded: { width: 380, height: 240 },
  },
  braindump: {
    compact: { width: 280, height: 150 },
    medium: { width: 320, height: 230 },
    expanded: { width: 380, height: 330 },
  },
  checkin: {
    compact: { width: 300, height: 104 },
    medium: { width: 360, height: 190 },
    expanded: { width: 460, height: 280 },
  },
  reminder: {
    compact: { width: 280, height: 120 },
    medium: { width: 320, height: 180 },
    expanded: { width: 360, height: 230 },
  },
};

export function widgetPixelSize(kind: WidgetKind, size: WidgetSize): PixelSize {
  const { width, height } = widgetPixelSizes[kind][size];
  return { width, height };
}

/** The main-window view that a widget's header opens. */
export const widgetMainView = {
  nownext: "home",
  today: "today",
  focus: "focus",
  capture: "braindump",
  braindump: "braindump",
  checkin: "home",
  reminder: "tasks",
} as const satisfies Record<WidgetKind, ViewId>;
