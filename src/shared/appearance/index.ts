export {
  applyAppearance,
  defaultAppearance,
  motions,
  parseAppearance,
  themes,
  type AppearancePrefs,
  type Motion,
  type Theme,
} from "./prefs";
export { clock, type Clock } from "./clock";
