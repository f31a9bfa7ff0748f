// Which of its four states the focus view shows, and what the setup offers.
import { currentStep, openSteps } from "../../../../shared/lists";
import type { FocusQuestion } from "../../../../shared/live-state";
import type { FocusCurrent, FocusSession, NowItem, Task } from "../../../../shared/model";
import { type FocusChoice, focusChoices } from "../../../../shared/platform/format";
import { isolate } from "../../../../shared/strings";

export const breakMs = 5 * 60_000;
export const minCustomMinutes = 1;
export const maxCustomMinutes = 240;
/** What the start button reads while the custom minutes are not usable. */
export const fallbackStartMinutes = 25;

export type FocusState =
  | { kind: "break"; until: number }
  | { kind: "running"; session: FocusSession; steps: Task[] }
  | { kind: "closeout"; sessionId: string; title: string | null; step: Task | null }
  | { kind: "setup" };

export interface FocusInputs {
  /** The stored break end, epoch milliseconds; null when none. */
  breakUntil: number | null;
  now: number;
  current: FocusCurrent | undefined;
  question: FocusQuestion | null;
  todo: readonly Task[];
  /** The step chosen for a session (`readFocusStep`). */
  stepFor(sessionId: string): string | null;
}

/** A running session always wins over a break; an outcome to give over the setup. */
export function chooseFocusState({
  breakUntil,
  now,
  current,
  question,
  todo,
  stepFor,
}: FocusInputs): FocusState {
  const session = current?.session ?? null;
  const awaitingOutcome = question !== null || current?.awaitingOutcome === true;
  const running = session && session.endedAt === null && !awaitingOutcome ? session : null;
  if (breakUntil !== null && breakUntil > now && !running) return { kind: "break", until: breakUntil };
  if (running) return { kind: "running", session: running, steps: openSteps(todo, running.taskId) };
  if (awaitingOutcome && (question || session)) {
    const sessionId = question?.sessionId ?? (session as FocusSession).id;
    return {
      kind: "closeout",
      sessionId,
      title: question?.title ?? session?.title ?? null,
      step: currentStep(openSteps(todo, session?.taskId), stepFor(sessionId)),
    };
  }
  return { kind: "setup" };
}

/** The break's end for a break starting at `now`. */
export function breakEnd(now: number): number {
  return now + breakMs;
}

/** Whole seconds left of a break, rounded, never below 0. */
export function breakRemainingSec(until: number, now: number): number {
  return Math.max(0, Math.round((until - now) / 1000));
}

/**
 * A title set inside a sentence of the other direction keeps its own: a
 * Hebrew line with an English title (or the reverse) reads in the right order.
 */
export function isolated(title: string | null): string | null {
  return title === null ? null : isolate(title);
}

// ---- the setup

export const newTaskChoice = "new";

export interface TaskOption {
  value: string;
  task: NowItem | Task | null;
  /** The now task, offered first under its own label. */
  isNow: boolean;
}

/** The now task (kind `task`) and the top-level todo tasks: what the setup offers. */
export function taskOptions(nowItem: NowItem | null | undefined, todo: readonly Task[]): TaskOption[] {
  const nowTask = nowItem?.kind === "task" ? nowItem : null;
  const options: TaskOption[] = [];
  if (nowTask) options.push({ value: nowTask.id, task: nowTask, isNow: true });
  for (const t of todo) {
    if (!t.parentId && t.id !== nowTask?.id) options.push({ value: t.id, task: t, isNow: false });
  }
  options.push({ value: newTaskChoice, task: null, isNow: false });
  return options;
}

/** The user's pick; without one the now task, else the first top-level task, else "new". */
export function shownChoice(picked: string | null, options: readonly TaskOption[]): string {
  if (picked !== null && options.some((o) => o.value === picked)) return picked;
  return options[0]?.value ?? newTaskChoice;
}

/** The todo task behind the shown choice; null for "new" or a now task that is not a todo task. */
export function chosenTask(choice: string, todo: readonly Task[]): Task | null {
  if (choice === newTaskChoice) return null;
  return todo.find((t) => t.id === choice) ?? null;
}

/** The lengths offered for the chosen task. */
export function lengthChoices(task: Task | null): FocusChoice[] {
  return focusChoices(task?.estimateMin ?? null);
}

/**
 * The minutes a start would use: the custom text when it holds any (a whole
 * number from 1 to 240, else null: not usable), else the chosen preset.
 */
export function minutesToUse(custom: string, preset: number): number | null {
  const text = custom.trim();
  if (text === "") return preset;
  if (!/^\d+$/.test(text)) return null;
  const minutes = Number(text);
  return minutes >= minCustomMinutes && minutes <= maxCustomMinutes ? minutes : null;
}
