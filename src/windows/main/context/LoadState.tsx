import { type LoadStateProps, loadStateText } from "../../../shared/ui";

/** A muted line under a list's heading: loading, failed or empty. */
export function LoadState(props: LoadStateProps) {
  const text = loadStateText(props);
  return text === null ? null : <p className="muted load-state">{text}</p>;
}
