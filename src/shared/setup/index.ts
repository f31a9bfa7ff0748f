// The page setup every page with a user interface loads: the base style
// sheet, the design tokens and the hooks that follow the hub's locale and
// appearance. The hub page does not load it and so has no theme.
import "./base.css";
import "./design-tokens";

export { DESIGN_TOKENS_ID } from "./design-tokens";
export {
  useNow,
  usePageAppearance,
  usePageShown,
  useRenderAfter,
  usePageLocale,
  type PageLookState,
} from "./page-hooks";
export { useHubState } from "./hub-state";
export { ErrorBoundary, type ErrorBoundaryProps } from "./ErrorBoundary";
export { LiveText, type LiveTextProps } from "./LiveText";
