// Whether the main window says that the server is out of reach: while the live
// connection is down, after a short grace, so the first connection at start and
// a quick reconnection pass unseen.

import { useEffect, useState } from "react";
import type { LiveState } from "../../../shared/live-state";
import { clock } from "../../../shared/theme";

export const offlineNoticeAfterMs = 3000;

/** When the window starts saying it is offline (epoch ms), or null while connected. */
export function offlineFrom({
  connected,
  downSince,
}: Pick<LiveState, "connected" | "downSince">): number | null {
  if (connected || downSince === null) return null;
  const since = Date.parse(downSince);
  return Number.isNaN(since) ? null : since + offlineNoticeAfterMs;
}

/** True while the window says it is offline; moves by itself when the grace ends. */
export function useOffline(live: Pick<LiveState, "connected" | "downSince">): boolean {
  const from = offlineFrom(live);
  const due = () => from !== null && clock.now().getTime() >= from;
  const [shown, setShown] = useState(due);

  // biome-ignore lint/correctness/useExhaustiveDependencies: `due` reads `from`
  useEffect(() => {
    setShown(due());
    if (from === null) return;
    const wait = from - clock.now().getTime();
    if (wait <= 0) return;
    const timer = setTimeout(() => setShown(true), wait);
    return () => clearTimeout(timer);
  }, [from]);

  return shown;
}
