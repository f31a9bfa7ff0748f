// The floating widgets: their vocabulary, the reading of a stored
// configuration, and the hub's window operations that keep the widget windows
// in step with it.
export {
  defaultWidgets,
  isWidgetKind,
  onboardingWidgets,
  serverWidgetKinds,
  widgetKinds,
  widgetLabel,
  widgetLayers,
  widgetMainView,
  widgetPixelSize,
  widgetPixelSizes,
  widgetSizes,
  type PixelSize,
  type WidgetConfig,
  type WidgetKind,
  type WidgetLayer,
  type WidgetSize,
  type WidgetsConfig,
  type WidgetsPatch,
} from "./kinds";
export { mergeWidgets, parseWidgets } from "./parse";
export {
  applyWidgets,
  createWidgetWindow,
  setWidgetsClickThrough,
  syncWidgets,
  widgetCreateTimeoutMs,
  widgetPassesEnded,
} from "./windows";
