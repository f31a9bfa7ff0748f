export {
  areaColours,
  brandColours,
  designTokens,
  fontStack,
  palette,
  type BrandToken,
  type PaletteToken,
  type ThemeColour,
  type ThemeName,
} from "./tokens";
export { themeCss, wordmarkCss } from "./theme-css";
export { logoSvg, mascotSvg, wordmarkHtml, type LogoOptions, type MascotOptions } from "./drawings";
export { escapeXml } from "./escape-xml";
export {
  applyAppearance,
  defaultAppearance,
  motions,
  parseAppearance,
  themes,
  type AppearancePrefs,
  type Motion,
  type Theme,
} from "./appearance";
export { clock, type Clock } from "./clock";
