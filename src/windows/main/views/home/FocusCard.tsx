import { useEffect, useState } from "react";
import { focusProgress } from "../../../../shared/lists";
import type { FocusSession, NowItem } from "../../../../shared/model";
import { focusChoices, formatDuration } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";
import { Card, ProgressRing, useLock } from "../../../../shared/ui";
import { useAction, useNavigation } from "../../context";
import { defaultFocusMin } from "./home";

/** A clock of its own for the ring: the rest of the view moves once a minute. */
function useSecondClock(running: boolean): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    if (!running) return;
    setNow(new Date());
    const timer = setInterval(() => setNow(new Date()), 1000);
    return () => clearInterval(timer);
  }, [running]);
  return now;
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
  const clock = useSecondClock(running !== null);
  const task = nowItem?.kind === "task" ? nowItem : null;
  const choices = focusChoices(task?.estimateMin ?? null);

  const progress = running ? focusProgress(running.startedAt, running.plannedEndAt, clock) : null;
  const start = () =>
    run(async () => {
      if (await performAction((api) => api.startFocus({ minutes }))) go("focus");
    });

  return (
    <Card className="home-card focus-card" icon="🎯" title={strings.focusCardTitle}>
      <div className="focus-card-body">
        <ProgressRing value={progress ? progress.fraction : 0} size={120} stroke={10}>
          <span className="focus-card-time ltr">
            {formatDuration(progress ? progress.remainingSec : minutes * 60)}
          </span>
        </ProgressRing>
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
          <div className="focus-presets" role="radiogroup" aria-label={strings.focusLengthLabel}>
            {choices.map((choice) => (
              // biome-ignore lint/a11y/useSemanticElements: a row of pressable presets, as in the focus view
              <button
                key={choice.minutes}
                type="button"
                role="radio"
                aria-checked={choice.minutes === minutes}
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
