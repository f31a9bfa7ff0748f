// What the now/next strip shows at a moment: pure, so the precedence of alert,
// focus question and task buttons is decided in one place and tested as a table.
import type { NowActionRequest } from "../../../shared/contracts";
import { openReminderAlert, type LiveState, widgetMode } from "../../../shared/live-state";
import type { AckAction, FocusOutcome, NowMode } from "../../../shared/model";
import { leadsAlone } from "../focus/focus-view";
import { focusChoices, formatTime, nextLineParts } from "../../../shared/platform/format";
import {
  type LineWithUserText,
  lineAround,
  pageText,
  snoozeChoices,
  strings,
  userText,
} from "../../../shared/strings";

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
  /** The next button starts a new row. */
  rowEnds?: boolean;
}

// Titles and the bottom line keep what someone wrote (a title, a reminder's message) apart
// from the page's words around it.
export type NowNextView =
  | { layout: "notPaired" }
  | { layout: "focus"; title: LineWithUserText; buttons: StripButton[] }
  | { layout: "strip"; title: LineWithUserText; bottom: LineWithUserText; buttons: StripButton[] };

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
  const { live } = input;
  const mode = nowNextMode(input);
  const nowNext = live.nowNext;

  // The countdown and the chip are the strip's clock (StripClock): they change every second.
  if (mode === "focus" && nowNext?.focus) {
    const { sessionId } = nowNext.focus;
    return {
      layout: "focus",
      title: nowNext.now ? userText(nowNext.now.title) : pageText(strings.focusNoTask),
      buttons: [
        symbol("done", "✓", strings.btnDone, { kind: "endFocus", sessionId, outcome: "done" }),
        symbol("stop", "⏹", strings.btnFocusStop, { kind: "now", request: { action: "stop_focus" } }),
      ],
    };
  }

  const { title, buttons } = titleAndButtons(input, mode);
  return { layout: "strip", title, bottom: bottomLine(input, mode), buttons };
}

function bottomLine({ error, live }: NowNextInput, mode: NowMode): LineWithUserText {
  if (error) return pageText(error);
  if (mode === "offline") {
    return pageText(live.syncedAt ? strings.offlineSince(formatTime(live.syncedAt)) : strings.offlineNever);
  }
  return nextLineParts(live.nowNext?.next ?? null) ?? pageText("");
}

function titleAndButtons(
  input: NowNextInput,
  mode: NowMode,
): { title: LineWithUserText; buttons: StripButton[] } {
  const { live } = input;
  const alert = openReminderAlert(live);
  const question = mode === "offline" ? null : live.focusQuestion;

  if (question && !alert) {
    const { sessionId } = question;
    const end = (outcome: FocusOutcome): NowNextAction => ({ kind: "endFocus", sessionId, outcome });
    return {
      title:
        question.title === null
          ? pageText(strings.focusEndQuestion(null))
          : lineAround(strings.focusEndQuestion, question.title),
      buttons: [
        labelled("done", strings.btnFocusDone, end("done")),
        labelled("continue", strings.btnFocusContinue, end("continue")),
        labelled("break", strings.btnFocusBreak, end("break")),
      ],
    };
  }

  if (alert) {
    return {
      title: { before: "🔔 ", user: alert.message, after: "" },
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
  const title = item ? userText(item.title) : pageText(live.nowNext ? strings.nothingNow : strings.loading);
  if (item?.kind !== "task" || mode === "offline") return { title, buttons: [] };
  return { title, buttons: taskButtons(input, item) };
}

function taskButtons(
  { picker, snoozeShortMin }: NowNextInput,
  item: { id: string; title: string; estimateMin: number | null; suggestBreakdown?: boolean | undefined },
): StripButton[] {
  if (picker === "focus") {
    const choices = focusChoices(item.estimateMin);
    return choices.map(({ minutes, estimate }, i) => ({
      ...labelled(`focus-${minutes}`, strings.focusMinutes(minutes, estimate), {
        kind: "now",
        request: { action: "start_focus", minutes },
      }),
      ...(i === 0 && leadsAlone(choices) ? { rowEnds: true } : {}),
    }));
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
