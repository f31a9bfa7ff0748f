import { Fragment } from "react";
import { formatDuration } from "../../../shared/platform/format";
import { strings } from "../../../shared/strings";
import { focusProgress } from "../../../shared/lists";
import { Mascot, ProgressRing, useQuery } from "../../../shared/ui";
import { isStaleFocus } from "../failure";
import { useFrameActions } from "../frame/actions";
import type { FramedWidgetProps } from "../widget-props";
import { focusOffer, focusRingSize, leadsAlone, runningSession } from "./focus-view";

/** The running focus session's countdown, or the lengths to start one on the now task. */
export function FocusWidget({ api, state, size, now, hub }: FramedWidgetProps) {
  const actions = useFrameActions();
  const nowNext = state.live.nowNext;
  const current = useQuery(
    api,
    (client) => client.focusCurrent(),
    `${nowNext?.focus?.sessionId ?? ""}|${state.live.changes}`,
  );
  const session = runningSession(nowNext, api ? current.data : undefined);

  // A session gone or replaced elsewhere: the app's focus view lets the user choose.
  const run = (action: () => Promise<unknown>) =>
    void actions.run(action, async (err) => {
      if (!isStaleFocus(err)) return false;
      await hub.openMain({ view: "focus" });
      return true;
    });

  if (session) {
    const { remainingSec, fraction } = focusProgress(session.startedAt, session.plannedEndAt, now);
    const ring = focusRingSize[size];
    const time = <span className="focus-time ltr">{formatDuration(remainingSec)}</span>;
    return (
      <div className="focus-running">
        {ring === null ? (
          time
        ) : (
          <ProgressRing value={fraction} size={ring} stroke={9}>
            {time}
          </ProgressRing>
        )}
        <p className="focus-title" dir="auto">
          {session.title ?? strings.focusNoTask}
        </p>
        {size === "expanded" ? <p className="widget-hint">{strings.focusOneStep}</p> : null}
        <div className="widget-buttons">
          <button
            type="button"
            className="primary"
            disabled={actions.busy}
            onClick={() => run(() => hub.endFocus(session.id, "done"))}
          >
            {`✓ ${strings.btnFocusDoneTask}`}
          </button>
          <button
            type="button"
            disabled={actions.busy}
            onClick={() => run(() => hub.nowAction({ action: "stop_focus" }))}
          >
            {strings.btnFocusStop}
          </button>
        </div>
      </div>
    );
  }

  // The summary reports a session the server could not give: it may be running, so nothing is offered.
  if (nowNext?.focus && current.failed && api) {
    return (
      <div className="focus-idle">
        <p className="wframe-failed">{strings.loadFailed}</p>
      </div>
    );
  }

  const offer = focusOffer(nowNext, size, state.paired);
  return (
    <div className="focus-idle">
      {size === "expanded" ? <Mascot size={72} /> : null}
      {offer.title === "" ? null : (
        <p className="focus-title" dir="auto">
          {offer.title}
        </p>
      )}
      {size === "compact" ? null : <p className="widget-hint">{strings.focusOneStep}</p>}
      <div className="widget-buttons">
        {offer.choices.map(({ minutes, estimate }, i) => (
          <Fragment key={minutes}>
            <button
              type="button"
              className={i === 0 ? "primary" : undefined}
              disabled={!offer.enabled || actions.busy}
              onClick={() => run(() => hub.nowAction({ action: "start_focus", minutes }))}
            >
              {strings.focusMinutes(minutes, estimate)}
            </button>
            {i === 0 && leadsAlone(offer.choices) ? <span className="row-break" /> : null}
          </Fragment>
        ))}
      </div>
    </div>
  );
}
