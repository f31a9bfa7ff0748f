import { useState } from "react";
import { focusProgress } from "../../../../shared/lists";
import type { FocusSession, NowItem } from "../../../../shared/model";
import { focusChoices, formatDuration } from "../../../../shared/platform/format";
import { useNow } from "../../../../shared/setup";
import { strings } from "../../../../shared/strings";
import { Card, ProgressRing, radioGroupKeys, radioTabIndex, useLock } from "../../../../shared/ui";
import { useAction, useNavigation } from "../../context";
import { defaultFocusMin } from "./home";

function CardRing({ fraction, seconds }: { fraction: number; seconds: number }) {
  return (
    <ProgressRing value={fraction} size={120} stroke={10}>
      <span className="focus-card-time ltr">{formatDuration(seconds)}</span>
    </ProgressRing>
  );
}

/** The ring of a running session alone follows the one-second clock: the rest of the view moves once a minute. */
function RunningCardRing({ session }: { session: FocusSession }) {
  const now = useNow(1000);
  const { fraction, remainingSec } = focusProgress(session.startedAt, session.plannedEndAt, now);
  return <CardRing fraction={fraction} seconds={remainingSec} />;
}

interface FocusCardProps {
  /** The server's current session; ended ones count as none. */
  session: FocusSession | null;
  nowItem: NowItem | null;
}

/** The running focus session, or a start on the current task with a chosen length. */
export function FocusCard({ session, nowItem }: FocusCardProps) {
  const { performAction } = useAction();
  const { go } = useNavigation();
  const { busy, run } = useLock();
  const [minutes, setMinutes] = useState(defaultFocusMin);
  const running = session && session.endedAt === null ? session : null;
  const task = nowItem?.kind === "task" ? nowItem : null;
  const choices = focusChoices(task?.estimateMin ?? null);

  const start = () =>
    run(async () => {
      if (await performAction((api) => api.startFocus({ minutes }))) go("focus");
    });

  return (
    <Card className="home-card focus-card" icon="🎯" title={strings.focusCardTitle}>
      <div className="focus-card-body">
        {running ? <RunningCardRing session={running} /> : <CardRing fraction={0} seconds={minutes * 60} />}
        <div className="focus-card-text">
          <p className="focus-card-title">{running?.title ?? task?.title ?? strings.focusCardNothing}</p>
          <p className="muted">{strings.focusOneStep}</p>
        </div>
      </div>
      {running ? (
        <button type="button" className="primary" onClick={() => go("focus")}>
          {strings.focusCardOpen}
        </button>
      ) : (
        <>
          <button type="button" className="primary" disabled={!task || busy} onClick={start}>
            {strings.focusStart(minutes)}
          </button>
          <div
            className="focus-presets"
            role="radiogroup"
            aria-label={strings.focusLengthLabel}
            {...radioGroupKeys(true)}
          >
            {choices.map((choice, i) => (
              // biome-ignore lint/a11y/useSemanticElements: a row of pressable presets, as in the focus view
              <button
                key={choice.minutes}
                type="button"
                role="radio"
                aria-checked={choice.minutes === minutes}
                tabIndex={radioTabIndex(
                  choice.minutes === minutes,
                  i,
                  choices.some((c) => c.minutes === minutes),
                )}
                className={choice.minutes === minutes ? "preset on" : "preset"}
                onClick={() => setMinutes(choice.minutes)}
              >
                {strings.focusMinutes(choice.minutes, choice.estimate)}
              </button>
            ))}
          </div>
        </>
      )}
    </Card>
  );
}
