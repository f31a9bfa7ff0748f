import type { FocusCurrent, FocusSession, NowNext } from "../../../shared/model";
import { type FocusChoice, focusChoices } from "../../../shared/platform/format";
import { strings } from "../../../shared/strings";
import type { WidgetSize } from "../../../shared/widgets";

/**
 * The session the focus widget counts down: only while the summary reports a
 * focus and the server's current session has not ended. A session the server
 * still holds open while the summary shows none is not counted.
 */
export function runningSession(
  nowNext: NowNext | null,
  current: FocusCurrent | undefined,
): FocusSession | null {
  const session = current?.session ?? null;
  if (!nowNext?.focus || !session || session.endedAt !== null) return null;
  return session;
}

/** Ring diameter per size; none in compact, where the time stands as text. */
export const focusRingSize: Readonly<Record<WidgetSize, number | null>> = {
  compact: null,
  medium: 110,
  expanded: 150,
};

/**
 * Whether the first focus length stands on a row of its own: a task's estimate ("20 min
 * (estimate)") widens its row past a widget's width, and the last length would wrap alone.
 */
export function leadsAlone(choices: readonly FocusChoice[]): boolean {
  return choices.length > 1 && choices.some((c) => c.estimate);
}

export interface FocusOffer {
  /** The now task's title; empty while signed out, when nothing is known. */
  title: string;
  choices: FocusChoice[];
  /** Start buttons work only when the now item is a task. */
  enabled: boolean;
}

/**
 * What the idle focus widget offers to start. "No task right now" is the
 * summary's word: before the first one it is loading, and signed out nothing is said.
 */
export function focusOffer(nowNext: NowNext | null, size: WidgetSize, paired: boolean): FocusOffer {
  const task = nowNext?.now?.kind === "task" ? nowNext.now : null;
  const choices = focusChoices(task?.estimateMin ?? null);
  const nothing = !paired ? "" : nowNext ? strings.focusCardNothing : strings.loading;
  return {
    title: task?.title ?? nothing,
    choices: size === "compact" ? choices.slice(0, 1) : choices,
    enabled: task !== null,
  };
}
