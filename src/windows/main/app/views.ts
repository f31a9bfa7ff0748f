// The nine places of the main window: their order (also that of the shortcuts
// 1 to 9), how the sidebar groups them, and the stored view of older versions.

import { type ViewId, isViewId, viewOrder } from "../../../shared/views";

export { type ViewId, isViewId, viewOrder };

export type NavGroup = "main" | "organize" | "assistant";

/** The sidebar's groups in order; `settings` stands alone at its foot. */
export const navLayout: readonly { readonly group: NavGroup; readonly views: readonly ViewId[] }[] = [
  { group: "main", views: ["home", "today", "focus"] },
  { group: "organize", views: ["tasks", "braindump", "inbox", "notes"] },
  { group: "assistant", views: ["coach"] },
];

export const pinnedView: ViewId = "settings";

export const viewIcons: Readonly<Record<ViewId, string>> = {
  home: "🏠",
  today: "🗓️",
  focus: "🎯",
  tasks: "✅",
  braindump: "🧠",
  inbox: "📥",
  notes: "📝",
  coach: "💬",
  settings: "⚙️",
};

/** The view to start on from the stored `mainTab`; names of older versions map to their views. */
export function mapLegacyTab(stored: string | null): ViewId {
  if (stored === "reminders") return "tasks";
  if (stored === "chat") return "coach";
  return isViewId(stored) ? stored : "home";
}
