// What the focus view keeps in the shared storage across restarts and windows:
// the paused session, the step chosen for a session and the break's end.
// Anything stored there may be stale or written by hand: every reader takes
// a value of the wrong shape as absent. The three keys are the account's:
// sign-out removes them.
import { type PausedFocus, parsePausedFocus } from "../../../../shared/lists";
import { type KvStore, storageKeys, writeJson } from "../../../../shared/platform/kv-store";

export const focusKeys = {
  paused: storageKeys.focusPaused,
  step: storageKeys.focusStep,
  breakUntil: storageKeys.focusBreakUntil,
} as const;

/** The step chosen for a session. */
export interface FocusStepChoice {
  sessionId: string;
  stepId: string;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The chosen step of `sessionId`; null when none is stored for that session. */
export function readFocusStep(sessionId: string, kv: KvStore): string | null {
  const text = kv.get(focusKeys.step);
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || value.sessionId !== sessionId) return null;
  return typeof value.stepId === "string" && value.stepId !== "" ? value.stepId : null;
}

export function writeFocusStep(choice: FocusStepChoice, kv: KvStore): void {
  writeJson(kv, focusKeys.step, choice);
}

/** The stored break end in epoch milliseconds: a finite number above 0, else null. */
export function readBreakUntil(kv: KvStore): number | null {
  const text = kv.get(focusKeys.breakUntil)?.trim();
  if (!text) return null;
  const value = Number(text);
  return Number.isFinite(value) && value > 0 ? value : null;
}

export function writeBreakUntil(until: number, kv: KvStore): void {
  kv.set(focusKeys.breakUntil, String(Math.round(until)));
}

export function clearBreakUntil(kv: KvStore): void {
  kv.remove(focusKeys.breakUntil);
}

/** The paused focus to offer; null for nothing usable. */
export function readPausedFocus(kv: KvStore): PausedFocus | null {
  return parsePausedFocus(kv.get(focusKeys.paused));
}

export function writePausedFocus(paused: PausedFocus, kv: KvStore): void {
  writeJson(kv, focusKeys.paused, paused);
}

export function clearPausedFocus(kv: KvStore): void {
  kv.remove(focusKeys.paused);
}
