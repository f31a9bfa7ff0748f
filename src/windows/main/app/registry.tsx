// The one table from view id to view. Each view lives in its own folder under
// views/ and takes the inputs it names (`ViewProps`); the shell hands every view
// the whole `ViewInputs` record.

import type { ComponentType } from "react";
import type { ViewId } from "../../../shared/views";
import type { ViewInputs } from "../context";
import { BrainDumpView } from "../views/braindump";
import { CoachView } from "../views/coach";
import { FocusView } from "../views/focus";
import { HomeView } from "../views/home";
import { InboxView } from "../views/inbox";
import { NotesView } from "../views/notes";
import { SettingsView } from "../views/settings";
import { TasksView } from "../views/tasks";
import { TodayView } from "../views/today";

export const viewRegistry: Readonly<Record<ViewId, ComponentType<ViewInputs>>> = {
  home: HomeView,
  today: TodayView,
  focus: FocusView,
  tasks: TasksView,
  braindump: BrainDumpView,
  inbox: InboxView,
  notes: NotesView,
  coach: CoachView,
  settings: SettingsView,
};
