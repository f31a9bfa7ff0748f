// The main window's views: their ids, in the order of the sidebar and of the
// shortcuts Ctrl+1 .. Ctrl+9. Pure data, shared by the hub (which checks the
// view a window asks for) and every page that opens one.

export const viewOrder = [
  "home",
  "today",
  "focus",
  "tasks",
  "braindump",
  "inbox",
  "notes",
  "coach",
  "settings",
] as const;
export type ViewId = (typeof viewOrder)[number];

export function isViewId(value: unknown): value is ViewId {
  return viewOrder.includes(value as ViewId);
}
