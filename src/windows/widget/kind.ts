import { isWidgetKind, type WidgetKind } from "../../shared/widgets";

/** The kind a widget page shows: its `kind` query parameter, or the now/next strip. */
export function widgetKindOf(search: string): WidgetKind {
  const kind = new URLSearchParams(search).get("kind");
  return isWidgetKind(kind) ? kind : "nownext";
}
