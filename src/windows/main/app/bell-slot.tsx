// The notification bell's place in the top bar.

import type { ApiClient } from "../../../shared/api";
import { useNavigation } from "../context";
import { NotificationBell } from "../reminders";

export interface BellSlotProps {
  api: ApiClient | null;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
}

export function BellSlot({ api, now, reloadKey }: BellSlotProps) {
  const { go } = useNavigation();
  // Start on a reminder begins a focus session: the focus view shows it.
  return <NotificationBell api={api} now={now} reloadKey={reloadKey} onStarted={() => go("focus")} />;
}
