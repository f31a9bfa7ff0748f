import { useState } from "react";
import { focusProgress } from "../../../../shared/lists";
import type { FocusCurrent, FocusSession, NowNext } from "../../../../shared/model";
import { focusChoices, formatDuration } from "../../../../shared/platform/format";
import { LiveText, useNow } from "../../../../shared/setup";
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
  /** The load of the server's current session; an ended one counts as none. */
  current: { data?: FocusCurrent | undefined; failed: boolean };
  /** The live summary; null until the first one arrives. */
  nowNext: NowNext | null;
}

/**
 * The running focus session, or a start on the current task with a chosen
 * length. "No task right now" is the summary's word, and a session that could
 * not be loaded may be running: the card says so rather than offer a start.
 */
export function FocusCard({ current, nowNext }: FocusCardProps) {
  const { performAction } = useAction();
  const { go } = useNavigation();
  const { busy, run } = useLock();
  const [minutes, setMinutes] = useState(defaultFocusMin);
  const session = current.data?.session ?? null;
  const running = session && session.endedAt === null ? session : null;
  const nowItem = nowNext?.now ?? null;
  const task = nowItem?.kind === "task" ? nowItem : null;
  const choices = focusChoices(task?.estimateMin ?? null);
  const nothing = nowNext ? strings.focusCardNothing : strings.loading;
  // Not loaded: a session may be running.
  const unknown = !running && current.failed;

  const start = () =>
    run(async () => {
      if (await performAction((api) => api.startFocus({ minutes }))) go("focus");
    });

  return (
    <Card className="home-card focus-card" icon="🎯" title={strings.focusCardTitle}>
      <div className="focus-card-body">
        {running ? <RunningCardRing session={running} /> : <CardRing fraction={0} seconds={minutes * 60} />}
        <div className="focus-card-text">
          <p className="focus-card-title">{running?.title ?? task?.title ?? nothing}</p>
          <p className="muted">{strings.focusOneStep}</p>
        </div>
      </div>
      {running ? (
        <button type="button" className="primary" onClick={() => go("focus")}>
          {strings.focusCardOpen}
        </button>
      ) : unknown ? null : (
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
      <LiveText className="muted load-state focus-card-failed">
        {unknown ? strings.loadFailed : null}
      </LiveText>
    </Card>
  );
}
