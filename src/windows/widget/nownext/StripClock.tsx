import { focusChip, mayCount } from "../../../shared/platform/format";
import type { NowNext } from "../../../shared/model";
import { useNow, usePageShown } from "../../../shared/setup";
import type { Clock } from "../../../shared/theme";

export interface StripClockProps {
  nowNext: NowNext;
  clock: Clock;
  /** The focus layout's big countdown rather than the strip's chip. */
  countdown?: boolean;
}

/**
 * The strip's clock (a focus countdown, the time to leave, the time since an event began):
 * a component of its own with its own one-second timer, so that a tick renders and repaints it
 * alone. The timer runs only while the page is shown and the summary has something to count.
 */
export function StripClock({ nowNext, clock, countdown = false }: StripClockProps) {
  const shown = usePageShown();
  const now = useNow(shown && mayCount(nowNext) ? 1000 : null, clock);
  const chip = focusChip(nowNext, now);
  if (!chip) return null;
  if (countdown) return <div className="strip-countdown ltr">{chip.text}</div>;
  return <span className={`timer timer-${chip.kind} ltr`}>{chip.text}</span>;
}
