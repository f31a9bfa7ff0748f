// What the shell hands its views, said once: every view takes the inputs it
// names from this one record, and the shell fills the record once.

import type { ApiClient } from "../../../shared/api";
import type { HubClient, HubState } from "../../../shared/hub-rpc";
import type { KvStore } from "../../../shared/platform/kv-store";

/** The main window's client of the hub. */
export type MainHub = HubClient<HubState>;

/** Everything the shell holds that some view takes. */
export interface ViewInputs {
  /** The server client; null while signed out or still being built. */
  api: ApiClient | null;
  hub: MainHub;
  state: HubState;
  /** The page's one key-value store. */
  kv: KvStore;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
  /** The `seq` of the last request that asked for a day plan; 0 when none. */
  planSeq: number;
  /** The view changed something on the server: the lists reload. */
  onChanged(): void;
  /** A question for the coach to send once, as the user's message (from `askCoach`). */
  coachMessage: string | null;
  /** The coach's question went out. */
  onCoachMessageSent(): void;
}

/** A view's props: the inputs it names. */
export type ViewProps<K extends keyof ViewInputs> = Pick<ViewInputs, K>;
