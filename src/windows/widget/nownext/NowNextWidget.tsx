import { Fragment, useEffect, useRef, useState } from "react";
import type { NowActionRequest } from "../../../shared/contracts";
import { type LiveState, offlineFrom } from "../../../shared/live-state";
import type { AckAction, FocusOutcome, NowMode } from "../../../shared/model";
import { useRenderAfter } from "../../../shared/setup";
import { type LineWithUserText, lineText, strings } from "../../../shared/strings";
import { clock as sharedClock, type Clock } from "../../../shared/theme";
import { UserTextLine, useLock } from "../../../shared/ui";
import type { WidgetSize } from "../../../shared/widgets";
import { nowActionFailure } from "../failure";
import { dragRegion } from "../frame/drag";
import { type NowNextAction, type Picker, type StripButton, nowNextMode, nowNextView } from "./now-next-view";
import { StripClock } from "./StripClock";

/** How long a failure text stays in place of the bottom line. */
export const errorShownMs = 4000;

export interface NowNextWidgetProps {
  paired: boolean;
  live: LiveState;
  snoozeShortMin: number;
  size: WidgetSize;
  /** Where the strip reads the time (the pages' clock by default). */
  clock?: Clock;
  onNowAction(request: NowActionRequest): Promise<void>;
  onAck(reminderId: string, action: AckAction): Promise<void>;
  onEndFocus(sessionId: string, outcome: FocusOutcome): Promise<void>;
  onBreakdown(taskId: string, title: string): Promise<void>;
  onOpenMain(): Promise<void>;
  onModeChange(mode: NowMode): void;
  startDragging(): Promise<void>;
}

/**
 * The strip of what matters now: one action at a time, failures shown for a moment. It renders
 * when what it shows changes, and once when the connection has been down long enough to count as
 * offline; its clock ticks on its own (StripClock).
 */
export function NowNextWidget(props: NowNextWidgetProps) {
  const { paired, live, snoozeShortMin, size, clock = sharedClock, onModeChange } = props;
  useRenderAfter(offlineFrom(live), clock);
  const now = clock.now();
  const [picker, setPicker] = useState<Picker | null>(null);
  // Each failure is its own entry, so one with the same text as the last still shows its full time.
  const [failure, setFailure] = useState<{ text: string; seq: number } | null>(null);
  const failures = useRef(0);
  const setError = (text: string) => setFailure({ text, seq: ++failures.current });
  const error = failure?.text ?? null;
  const { busy, run } = useLock();
  const mode = nowNextMode({ live, now });

  useEffect(() => onModeChange(mode), [mode, onModeChange]);
  useEffect(() => {
    if (failure === null) return;
    const timer = setTimeout(() => setFailure(null), errorShownMs);
    return () => clearTimeout(timer);
  }, [failure]);

  // Calls that open the app: not locked, but a failure shows all the same.
  const attempt = (call: () => Promise<void>) => {
    call().catch(() => setError(strings.actionFailed));
  };

  const perform = (action: NowNextAction): Promise<void> => {
    switch (action.kind) {
      case "now":
        return props.onNowAction(action.request);
      case "endFocus":
        return props.onEndFocus(action.sessionId, action.outcome);
      case "ack":
        return props.onAck(action.reminderId, action.action);
      default:
        return Promise.resolve();
    }
  };

  const press = async (action: NowNextAction) => {
    if (action.kind === "openPicker") return setPicker(action.picker);
    if (action.kind === "breakdown") return attempt(() => props.onBreakdown(action.taskId, action.title));
    await run(async () => {
      setPicker(null);
      try {
        await perform(action);
      } catch (err) {
        const text = nowActionFailure(err);
        if (text !== null) setError(text);
      }
    });
  };

  const view = nowNextView({ paired, live, snoozeShortMin, now, picker, error });
  const button = (b: StripButton) => (
    <Fragment key={b.key}>
      <button
        type="button"
        className={b.text === b.name ? "strip-button" : "strip-button icon"}
        aria-label={b.text === b.name ? undefined : b.name}
        title={b.name}
        disabled={busy}
        onClick={() => void press(b.action)}
      >
        {b.key === "skip" ? <span className="reading-arrow">{b.text}</span> : b.text}
      </button>
      {b.rowEnds ? <span className="row-break" /> : null}
    </Fragment>
  );
  const titleButton = (title: LineWithUserText) => (
    <button
      type="button"
      className="strip-title"
      title={lineText(title)}
      onClick={() => attempt(props.onOpenMain)}
    >
      <UserTextLine line={title} />
    </button>
  );

  return (
    <div key={live.pulse} className={`widget mode-${mode} size-${size}`} {...dragRegion(props.startDragging)}>
      {view.layout === "notPaired" ? (
        <button type="button" className="link" onClick={() => attempt(props.onOpenMain)}>
          {strings.notPaired}
        </button>
      ) : view.layout === "focus" ? (
        <>
          <div className="strip-top">
            {titleButton(view.title)}
            <span className="strip-buttons">{view.buttons.map(button)}</span>
          </div>
          {live.nowNext ? <StripClock nowNext={live.nowNext} clock={clock} countdown /> : null}
        </>
      ) : (
        <>
          <div className="strip-top">
            {titleButton(view.title)}
            {live.nowNext ? <StripClock nowNext={live.nowNext} clock={clock} /> : null}
          </div>
          <div className="strip-bottom">
            <UserTextLine line={view.bottom} className={error ? "strip-line strip-error" : "strip-line"} />
            {view.buttons.length > 0 ? (
              <span className="strip-buttons">{view.buttons.map(button)}</span>
            ) : null}
          </div>
        </>
      )}
    </div>
  );
}
