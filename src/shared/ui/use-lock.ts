import { useCallback, useRef, useState } from "react";

export interface Lock {
  /** A task runs. */
  busy: boolean;
  /** Runs the task unless one runs already; a dropped call gives undefined. */
  run<T>(task: () => Promise<T>): Promise<T | undefined>;
}

/**
 * One task at a time: while one runs, `busy` is true and further calls are
 * dropped, so a second press cannot send the same change twice. The guard is
 * a ref, not the state, so a second press before the next render sees the first.
 */
export function useLock(): Lock {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = useCallback(async <T>(task: () => Promise<T>): Promise<T | undefined> => {
    if (running.current) return undefined;
    running.current = true;
    setBusy(true);
    try {
      return await task();
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, run };
}
