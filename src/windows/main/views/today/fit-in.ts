// Which open tasks the fit-in card offers to place into today's free time.
import type { Task } from "../../../../shared/model";

export const fitInLimit = 6;

const open = (task: Task) => task.status === "todo" || task.status === "doing";

/** Earliest due first, tasks without one last. */
function byDue(a: Task, b: Task): number {
  if (a.dueAt === b.dueAt) return 0;
  if (a.dueAt === null) return 1;
  if (b.dueAt === null) return -1;
  return Date.parse(a.dueAt) - Date.parse(b.dueAt);
}

/**
 * Open tasks with no time of their own, that are not the parent of an open
 * step and not snoozed past now: soonest due first, then by priority, then
 * oldest first; at most six.
 */
export function fitInCandidates(tasks: readonly Task[], now: Date): Task[] {
  const kept = tasks.filter(open);
  const parents = new Set(kept.map((task) => task.parentId).filter((id) => id !== null));
  const nowMs = now.getTime();
  return kept
    .filter(
      (task) =>
        task.scheduledAt === null &&
        !parents.has(task.id) &&
        (task.snoozedUntil === null || Date.parse(task.snoozedUntil) <= nowMs),
    )
    .sort(
      (a, b) => byDue(a, b) || a.priority - b.priority || Date.parse(a.createdAt) - Date.parse(b.createdAt),
    )
    .slice(0, fitInLimit);
}
