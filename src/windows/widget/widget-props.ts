import type { ApiClient } from "../../shared/api";
import type { HubOperations, HubState } from "../../shared/hub-rpc";
import type { KvStore } from "../../shared/platform/kv-store";
import type { WidgetSize } from "../../shared/widgets";

/** The hub operations the widgets call. */
export type WidgetHub = Pick<
  HubOperations<HubState>,
  "getState" | "nowAction" | "endFocus" | "ack" | "openMain" | "capture" | "setBreakdownRequest"
>;

/** What every framed widget is given by the page. */
export interface FramedWidgetProps {
  /** This page's own server client; null while signed out (or until the token is read). */
  api: ApiClient | null;
  state: HubState;
  size: WidgetSize;
  /** Refreshed every second. */
  now: Date;
  hub: WidgetHub;
  /** The pages' shared store: what is typed and not yet sent is kept there. */
  kv: KvStore;
}
