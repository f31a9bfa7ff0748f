// The main window's view ids in order.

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

const known: ReadonlySet<string> = new Set(viewOrder);

export function isViewId(value: unknown): value is ViewId {
  return typeof value === "string" && known.has(value);
}
