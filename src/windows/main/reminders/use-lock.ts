import { useCallback, useRef, useState } from "react";

/**
 * Runs one task at a time: while one runs, `busy` is true and further calls are
 * dropped, so a second press cannot send the same change twice.
 */
export function useLock() {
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
