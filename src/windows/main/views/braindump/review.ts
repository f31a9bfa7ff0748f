// How a dump was sorted: each thing the server made, in the category the user
// sees it under, and what the user may do with it there.

import type { ApiClient } from "../../../../shared/api";
import type { CaptureResult, CreatedRef } from "../../../../shared/model";

export type ReviewCategory = "task" | "reminder" | "event" | "idea" | "later";
/** Where an item can be moved: a task, later (the inbox) or a note. */
export type ReviewMove = "task" | "later" | "idea";

/** The categories in the order they are shown, with their icons. */
export const reviewCategories: readonly { category: ReviewCategory; icon: string }[] = [
  { category: "task", icon: "✅" },
  { category: "reminder", icon: "🔔" },
  { category: "event", icon: "🗓️" },
  { category: "idea", icon: "💡" },
  { category: "later", icon: "🕰️" },
];

export interface ReviewItem {
  ref: CreatedRef;
  category: ReviewCategory;
  /** Gone from the review: removed, or turned into a note. */
  removed: boolean;
}

export interface Review {
  result: CaptureResult;
  items: ReviewItem[];
}

/** A task still in the inbox is "later"; the other kinds the server makes count as tasks. */
export function categoryOf(ref: CreatedRef, inboxIds: ReadonlySet<string>): ReviewCategory {
  switch (ref.type) {
    case "reminder":
      return "reminder";
    case "event":
      return "event";
    case "note":
      return "idea";
    case "task":
      return inboxIds.has(ref.id) ? "later" : "task";
    default:
      return "task";
  }
}

export function movesFor(category: ReviewCategory): readonly ReviewMove[] {
  if (category === "task") return ["later", "idea"];
  if (category === "later") return ["task", "idea"];
  return [];
}

export function buildReview(result: CaptureResult, inboxIds: ReadonlySet<string>): Review {
  return {
    result,
    items: result.created.map((ref) => ({ ref, category: categoryOf(ref, inboxIds), removed: false })),
  };
}

export interface ReviewGroup {
  category: ReviewCategory;
  icon: string;
  /** Indexes into the review's items, in the server's order. */
  items: { index: number; item: ReviewItem }[];
}

/** The groups that have items left, in display order. */
export function reviewGroups(items: readonly ReviewItem[]): ReviewGroup[] {
  return reviewCategories
    .map(({ category, icon }) => ({
      category,
      icon,
      items: items
        .map((item, index) => ({ index, item }))
        .filter(({ item }) => !item.removed && item.category === category),
    }))
    .filter((group) => group.items.length > 0);
}

/** Which lines the review shows above its groups. */
export function reviewLines(review: Review): { pending: boolean; nothing: boolean } {
  const pending = review.result.status === "pending";
  const nothing = !pending && review.items.every((item) => item.removed);
  return { pending, nothing };
}

/** Calendar entries stay: they have no remove. */
export function canRemove(item: ReviewItem): boolean {
  return item.category !== "event";
}

/** The server calls of one move, run as one change. */
export async function runMove(api: ApiClient, item: ReviewItem, to: ReviewMove): Promise<void> {
  const id = item.ref.id;
  if (to === "later") {
    await api.updateTask(id, { status: "inbox" });
  } else if (to === "task") {
    await api.updateTask(id, { status: "todo" });
  } else {
    // Only an inbox task turns into a note.
    if (item.category !== "later") await api.updateTask(id, { status: "inbox" });
    await api.taskToNote(id);
  }
}

/** The server call that takes the item away. */
export async function runRemove(api: ApiClient, item: ReviewItem): Promise<void> {
  const id = item.ref.id;
  if (item.ref.type === "note") await api.deleteNote(id);
  else if (item.ref.type === "reminder") await api.ack(id, { action: "cancel" });
  else await api.deleteTask(id);
}

/** The item after a move succeeded: a note has left the task lists. */
export function moved(item: ReviewItem, to: ReviewMove): ReviewItem {
  return to === "idea" ? { ...item, removed: true } : { ...item, category: to };
}
