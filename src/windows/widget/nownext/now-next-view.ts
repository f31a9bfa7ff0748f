// What the now/next strip shows at a moment: pure, so the precedence of alert,
// focus question and task buttons is decided in one place and tested as a table.
import type { NowActionRequest } from "../../../shared/contracts";
import { openReminderAlert, type LiveState, widgetMode } from "../../../shared/live-state";
import type { AckAction, FocusOutcome, NowMode } from "../../../shared/model";
import {
  type FocusChip,
  focusChip,
  focusChoices,
  formatTime,
  nextLine,
} from "../../../shared/platform/format";
import { isolate, snoozeChoices, strings } from "../../../shared/strings";

/** What pressing a button of the strip does. */
export type NowNextAction =
  | { kind: "now"; request: NowActionRequest }
  | { kind: "endFocus"; sessionId: string; outcome: FocusOutcome }
  | { kind: "ack"; reminderId: string; action: AckAction }
  | { kind: "openPicker"; picker: Picker }
  | { kind: "breakdown"; taskId: string; title: string };

export type Picker = "snooze" | "focus";

export interface StripButton {
  /** Stable among the buttons shown together. */
  key: string;
  /** What the button shows: a symbol, or the same text as its name. */
  text: string;
  /** Its accessible name and tooltip. */
  name: string;
  action: NowNextAction;
}

export type NowNextView =
  | { layout: "notPaired" }
  | { layout: "focus"; title: string; countdown: string; buttons: StripButton[] }
  | { layout: "strip"; title: string; chip: FocusChip | null; bottom: string; buttons: StripButton[] };

export interface NowNextInput {
  paired: boolean;
  live: LiveState;
  snoozeShortMin: number;
  now: Date;
  picker: Picker | null;
  /** The failure text shown in place of the bottom line, or null. */
  error: string | null;
}

const symbol = (key: string, text: string, name: string, action: NowNextAction): StripButton => ({
  key,
  text,
  name,
  action,
});
const labelled = (key: string, name: string, action: NowNextAction): StripButton => ({
  key,
  text: name,
  name,
  action,
});

export function nowNextMode(input: Pick<NowNextInput, "live" | "now">): NowMode {
  return widgetMode(input.live, input.now);
}

export function nowNextView(input: NowNextInput): NowNextView {
  if (!input.paired) return { layout: "notPaired" };
  const { live, now } = input;
  const mode = nowNextMode(input);
  const nowNext = live.nowNext;
  const chip = nowNext ? focusChip(nowNext, now) : null;

  if (mode === "focus" && chip?.kind === "focus" && nowNext?.focus) {
    const { sessionId } = nowNext.focus;
    return {
      layout: "focus",
      title: nowNext.now?.title ?? strings.focusNoTask,
      countdown: chip.text,
      buttons: [
        symbol("done", "✓", strings.btnDone, { kind: "endFocus", sessionId, outcome: "done" }),
        symbol("stop", "⏹", strings.btnFocusStop, { kind: "now", request: { action: "stop_focus" } }),
      ],
    };
  }

  const { title, buttons } = titleAndButtons(input, mode);
  return { layout: "strip", title, chip, bottom: bottomLine(input, mode), buttons };
}

function bottomLine({ error, live }: NowNextInput, mode: NowMode): string {
  if (error) return error;
  if (mode === "offline") {
    return live.syncedAt ? strings.offlineSince(formatTime(live.syncedAt)) : strings.offlineNever;
  }
  return nextLine(live.nowNext?.next ?? null) ?? "";
}

function titleAndButtons(input: NowNextInput, mode: NowMode): { title: string; buttons: StripButton[] } {
  const { live } = input;
  const alert = openReminderAlert(live);
  const question = mode === "offline" ? null : live.focusQuestion;

  if (question && !alert) {
    const { sessionId } = question;
    const end = (outcome: FocusOutcome): NowNextAction => ({ kind: "endFocus", sessionId, outcome });
    return {
      title: strings.focusEndQuestion(question.title === null ? null : isolate(question.title)),
      buttons: [
        labelled("done", strings.btnFocusDone, end("done")),
        labelled("continue", strings.btnFocusContinue, end("continue")),
        labelled("break", strings.btnFocusBreak, end("break")),
      ],
    };
  }

  if (alert) {
    return {
      title: `🔔 ${isolate(alert.message)}`,
      buttons: alert.actions.map((action) =>
        labelled(action, strings.ack(action, input.snoozeShortMin) ?? action, {
          kind: "ack",
          reminderId: alert.reminderId,
          action,
        }),
      ),
    };
  }

  const item = live.nowNext?.now ?? null;
  // "Nothing right now" is the server's word: before its first summary the strip is loading.
  const title = item?.title ?? (live.nowNext ? strings.nothingNow : strings.loading);
  if (item?.kind !== "task" || mode === "offline") return { title, buttons: [] };
  return { title, buttons: taskButtons(input, item) };
}

function taskButtons(
  { picker, snoozeShortMin }: NowNextInput,
  item: { id: string; title: string; estimateMin: number | null; suggestBreakdown?: boolean | undefined },
): StripButton[] {
  if (picker === "focus") {
    return focusChoices(item.estimateMin).map(({ minutes, estimate }) =>
      labelled(`focus-${minutes}`, strings.focusMinutes(minutes, estimate), {
        kind: "now",
        request: { action: "start_focus", minutes },
      }),
    );
  }
  if (picker === "snooze") {
    return snoozeChoices.map((preset) =>
      labelled(`snooze-${preset}`, strings.snoozeLabel(preset, snoozeShortMin), {
        kind: "now",
        request: { action: "snooze", preset },
      }),
    );
  }
  const buttons = [
    symbol("done", "✓", strings.btnDone, { kind: "now", request: { action: "done" } }),
    symbol("snooze", "⏰", strings.btnSnooze, { kind: "openPicker", picker: "snooze" }),
    symbol("focus", "🎯", strings.btnFocus, { kind: "openPicker", picker: "focus" }),
    symbol("skip", "⏭", strings.btnSkip, { kind: "now", request: { action: "skip" } }),
  ];
  if (item.suggestBreakdown) {
    buttons.push(
      symbol("breakdown", "✂️", strings.btnBreakdownSuggest, {
        kind: "breakdown",
        taskId: item.id,
        title: item.title,
      }),
    );
  }
  return buttons;
}
