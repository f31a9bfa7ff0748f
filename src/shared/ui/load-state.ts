import { strings } from "../strings";

export interface LoadStateProps {
  loading: boolean;
  failed: boolean;
  /** Nothing to show yet, or nothing at all. */
  empty: boolean;
  emptyText: string;
}

/**
 * The status line of a loaded list; null while data is shown (a reload
 * included). A failure wins and a list not loaded yet is loading, so the
 * empty text (often an all-clear) shows only after a load that succeeded.
 */
export function loadStateText({ loading, failed, empty, emptyText }: LoadStateProps): string | null {
  if (failed) return strings.loadFailed;
  if (loading && empty) return strings.loading;
  if (empty) return emptyText;
  return null;
}
