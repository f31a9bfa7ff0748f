// A focus session's progress, its steps, and the paused focus kept between sessions.
import type { Task } from "../model";

export interface FocusProgress {
  /** Whole seconds left, never below 0. */
  remainingSec: number;
  /** Elapsed share of the planned length; 1 at or after the end, below 0 before the start. */
  fraction: number;
}

export function focusProgress(startedAt: string, plannedEndAt: string, now: Date): FocusProgress {
  const end = Date.parse(plannedEndAt);
  const total = Math.max(1, end - Date.parse(startedAt));
  const remaining = Math.max(0, end - now.getTime());
  return { remainingSec: Math.round(remaining / 1000), fraction: 1 - remaining / total };
}

/** Oldest first, ties by id: the order in which steps were written down. */
export function byCreation(a: Task, b: Task): number {
  if (a.createdAt !== b.createdAt) return Date.parse(a.createdAt) - Date.parse(b.createdAt);
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** The steps of `parentId` that are still open, in the order they were written down. */
export function openSteps(tasks: readonly Task[], parentId: string | null | undefined): Task[] {
  if (!parentId) return [];
  return tasks
    .filter((t) => t.parentId === parentId && t.status !== "done" && t.status !== "dropped")
    .sort(byCreation);
}

/** The step with `id`, else the first step, else null. */
export function currentStep(steps: readonly Task[], id: string | null | undefined): Task | null {
  return steps.find((s) => s.id === id) ?? steps[0] ?? null;
}

/** What the focus views keep under `focusPaused`. */
export interface PausedFocus {
  taskId: string | null;
  title: string | null;
  /** 1 to 240. */
  minutes: number;
}

export function pausedFocus(remainingSec: number, taskId: string | null, title: string | null): PausedFocus {
  return { taskId, title, minutes: Math.max(1, Math.ceil(remainingSec / 60)) };
}

const MAX_PAUSED_MINUTES = 240;

/** The stored paused focus, or null for anything unreadable or out of range. */
export function parsePausedFocus(text: string | null | undefined): PausedFocus | null {
  if (!text) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const stored = value as Record<string, unknown>;
  const { minutes } = stored;
  if (typeof minutes !== "number" || !Number.isFinite(minutes) || minutes < 1) return null;
  return {
    taskId: typeof stored.taskId === "string" ? stored.taskId : null,
    title: typeof stored.title === "string" ? stored.title : null,
    minutes: Math.min(MAX_PAUSED_MINUTES, Math.round(minutes)),
  };
}
