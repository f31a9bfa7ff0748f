import { useState } from "react";

/**
 * How many times the live connection has come back while the caller has been
 * shown. A load keyed by it runs again with every reconnection: whatever changed
 * on the server while this computer could not hear of it shows.
 */
export function useReconnections(connected: boolean): number {
  const [seen, setSeen] = useState({ connected, count: 0 });
  if (seen.connected !== connected) {
    const next = { connected, count: seen.count + (connected ? 1 : 0) };
    setSeen(next);
    return next.count;
  }
  return seen.count;
}
