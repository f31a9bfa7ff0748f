import { LiveText } from "../../../shared/setup";
import { type LoadStateProps, loadStateText } from "../../../shared/ui";

/** A muted line under a list's heading: loading, failed or empty; heard when it changes. */
export function LoadState(props: LoadStateProps) {
  return <LiveText className="muted load-state">{loadStateText(props)}</LiveText>;
}
