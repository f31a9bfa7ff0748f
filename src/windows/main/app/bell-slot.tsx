// The notification bell's place in the top bar.

import type { ApiClient } from "../../../shared/api";

export interface BellSlotProps {
  api: ApiClient | null;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
}

export function BellSlot(_props: BellSlotProps) {
  return null;
}
