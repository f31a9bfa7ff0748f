// The main window's view ids.
export { isViewId, viewOrder, type ViewId } from "./ids";
