// What the main window gives its views: the action and navigation contexts,
// the list status line and the record of arguments each view takes.
export {
  ActionContext,
  ActionProvider,
  ActionBar,
  defaultSnoozeShortMin,
  noticeMs,
  undoBarMs,
  useAction,
  type ActionContextValue,
  type ActionSlot,
  type Change,
} from "./action";
export { NavigationContext, useNavigation, type Navigation } from "./navigation";
export { KeptScope, KeptStates, useKeptState } from "./kept-state";
export { taskFor, type MadeTask } from "./made-task";
export { LoadState } from "./LoadState";
export { loadStateText, type LoadStateProps } from "../../../shared/ui";
export type * from "./view-props";
export { type ViewId, isViewId, viewOrder } from "../../../shared/views";
