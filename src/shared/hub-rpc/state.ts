// The hub's state as every window receives it whole with `hub:state`. All
// members are JSON values.

import type { LiveState } from "../live-state";
import type { Locale } from "../model";
import type { AppearancePrefs } from "../theme";
import type { WidgetsConfig } from "../widgets";
import type { BreakdownRequest, OpenMainRequest } from "./protocol";

/** What the main window is asked to show next; `seq` is one more than the request before. */
export interface MainRequest extends OpenMainRequest {
  seq: number;
  /**
   * The hub page's start that numbered it: a hub page that loaded again counts
   * from 1 again, and its requests are new all the same.
   */
  run: string;
}

export interface HubState {
  /** A device token and a server URL are present and the server connection is set up. */
  paired: boolean;
  /** The server origin chosen at sign-in. */
  serverUrl: string | null;
  live: LiveState;
  /** The widget windows let the mouse through. */
  clickThrough: boolean;
  /** Of the widget windows, 0.4 .. 1. */
  opacity: number;
  /** End of the quiet period asked for from the status-bar menu. */
  quietUntil: string | null;
  /** Captures waiting for the server. */
  queued: number;
  /** Minutes of the short snooze. */
  snoozeShortMin: number;
  /** A task a widget asked the main window to break down. */
  breakdownRequest: BreakdownRequest | null;
  locale: Locale;
  appearance: AppearancePrefs;
  mainRequest: MainRequest | null;
  widgets: WidgetsConfig;
}
