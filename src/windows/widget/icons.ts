import type { WidgetKind } from "../../shared/widgets";

/** The header icon of each kind. */
export const widgetIcons: Readonly<Record<WidgetKind, string>> = {
  nownext: "⏱️",
  today: "🗓️",
  focus: "🎯",
  capture: "✏️",
  braindump: "🧠",
  checkin: "🙂",
  reminder: "🔔",
};
