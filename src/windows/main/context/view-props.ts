// What the shell hands each view. A view takes exactly its own record.

import type { ApiClient } from "../../../shared/api";
import type { HubClient, HubState } from "../../../shared/hub-rpc";

/** The main window's client of the hub. */
export type MainHub = HubClient<HubState>;

/** The client is null while signed out or still being built. */
type Api = ApiClient | null;

export interface HomeViewProps {
  api: Api;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
  state: HubState;
}

export interface TodayViewProps {
  api: Api;
  now: Date;
  reloadKey: number;
  /** The `seq` of the last request that asked for a day plan; 0 when none. */
  planSeq: number;
}

export interface FocusViewProps {
  api: Api;
  hub: MainHub;
  state: HubState;
  reloadKey: number;
}

export interface TasksViewProps {
  api: Api;
  now: Date;
  reloadKey: number;
}

export interface InboxViewProps {
  api: Api;
  reloadKey: number;
}

export interface NotesViewProps {
  api: Api;
  now: Date;
  reloadKey: number;
}

export interface BrainDumpViewProps {
  api: Api;
  hub: MainHub;
}

export interface CoachViewProps {
  api: Api;
  /** The coach changed something on the server: the lists reload. */
  onChanged(): void;
  /** A question to send once, as the user's message (from `askCoach`). */
  initialMessage: string | null;
  /** The initial message went out. */
  onInitialSent(): void;
}

export interface SettingsViewProps {
  hub: MainHub;
  state: HubState;
  api: Api;
  reloadKey: number;
}
