// The one table from view id to view. Each view lives in its own folder under
// views/ and takes the arguments the shell hands it.

import type { ReactNode } from "react";
import type { ApiClient } from "../../../shared/api";
import type { HubState } from "../../../shared/hub-rpc";
import type { MainHub } from "../context";
import { BrainDumpView } from "../views/braindump";
import { CoachView } from "../views/coach";
import { FocusView } from "../views/focus";
import { HomeView } from "../views/home";
import { InboxView } from "../views/inbox";
import { NotesView } from "../views/notes";
import { SettingsView } from "../views/settings";
import { TasksView } from "../views/tasks";
import { TodayView } from "../views/today";
import type { ViewId } from "../../../shared/views";

/** Everything the shell holds that some view takes. */
export interface ViewInputs {
  api: ApiClient | null;
  hub: MainHub;
  state: HubState;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
  planSeq: number;
  pendingCoachMessage: string | null;
  onCoachChanged(): void;
  onCoachSent(): void;
}

export const viewRegistry: Readonly<Record<ViewId, (inputs: ViewInputs) => ReactNode>> = {
  home: ({ api, now, reloadKey, state }) => (
    <HomeView api={api} now={now} reloadKey={reloadKey} state={state} />
  ),
  today: ({ api, now, reloadKey, planSeq }) => (
    <TodayView api={api} now={now} reloadKey={reloadKey} planSeq={planSeq} />
  ),
  focus: ({ api, hub, state, reloadKey }) => (
    <FocusView api={api} hub={hub} state={state} reloadKey={reloadKey} />
  ),
  tasks: ({ api, now, reloadKey }) => <TasksView api={api} now={now} reloadKey={reloadKey} />,
  braindump: ({ api, hub }) => <BrainDumpView api={api} hub={hub} />,
  inbox: ({ api, reloadKey }) => <InboxView api={api} reloadKey={reloadKey} />,
  notes: ({ api, now, reloadKey }) => <NotesView api={api} now={now} reloadKey={reloadKey} />,
  coach: ({ api, pendingCoachMessage, onCoachChanged, onCoachSent }) => (
    <CoachView
      api={api}
      onChanged={onCoachChanged}
      initialMessage={pendingCoachMessage}
      onInitialSent={onCoachSent}
    />
  ),
  settings: ({ hub, state, api, reloadKey }) => (
    <SettingsView hub={hub} state={state} api={api} reloadKey={reloadKey} />
  ),
};
