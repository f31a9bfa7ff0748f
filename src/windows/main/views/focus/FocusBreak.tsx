import { formatDuration } from "../../../../shared/platform/format";
import { useNow } from "../../../../shared/setup";
import { strings } from "../../../../shared/strings";
import { Card } from "../../../../shared/ui";
import { breakRemainingSec } from "./focus-state";

interface FocusBreakProps {
  /** The break's end, epoch milliseconds. */
  until: number;
  onEnd(): void;
}

/** The countdown alone follows the one-second clock. */
function BreakTimer({ until }: { until: number }) {
  const now = useNow(1000);
  return (
    <span role="timer" className="focus-break-time ltr">
      {formatDuration(breakRemainingSec(until, now.getTime()))}
    </span>
  );
}

/** A short local break after a session; the view leaves it by itself when it is over. */
export function FocusBreak({ until, onEnd }: FocusBreakProps) {
  return (
    <Card className="focus-break" icon="☕" title={strings.focusBreakTitle}>
      <BreakTimer until={until} />
      <p className="muted">{strings.focusBreakLine}</p>
      <button type="button" onClick={onEnd}>
        {strings.focusBreakEnd}
      </button>
    </Card>
  );
}
