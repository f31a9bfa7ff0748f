/** A colour with its value in each theme. */
export interface ThemeColour {
  readonly light: string;
  readonly dark: string;
}

export type ThemeName = keyof ThemeColour;

/** The palette, in the order the theme style text declares it ("--color-" + hyphenated name). */
export const palette = {
  bg: { light: "#EEF4FF", dark: "#0E1222" },
  bgEnd: { light: "#F4F0FF", dark: "#151330" },
  surface: { light: "#FFFFFF", dark: "#1A1F36" },
  surfaceGlass: { light: "rgba(255, 255, 255, 0.86)", dark: "rgba(26, 31, 54, 0.9)" },
  surfaceSunken: { light: "#F3F6FD", dark: "#141930" },
  surfaceHover: { light: "#EAF0FC", dark: "#242B48" },
  border: { light: "#DFE5F5", dark: "#2B3354" },
  // Strong enough to mark a control's edge: 3:1 against the surfaces and the page behind them.
  borderStrong: { light: "#7A85A6", dark: "#6D78A0" },
  text: { light: "#141B2D", dark: "#EAF0FF" },
  textMuted: { light: "#4E5873", dark: "#AEB8D8" },
  textSubtle: { light: "#646E8A", dark: "#909ABD" },
  primary: { light: "#3348F0", dark: "#6E8BFF" },
  primaryHover: { light: "#2536D6", dark: "#89A0FF" },
  onPrimary: { light: "#FFFFFF", dark: "#0E1222" },
  primarySoft: { light: "#E7EBFF", dark: "#232D5A" },
  onPrimarySoft: { light: "#2433B8", dark: "#CBD5FF" },
  positive: { light: "#2FA877", dark: "#4FD39C" },
  positiveSoft: { light: "#E1F6EC", dark: "#173A2D" },
  onPositiveSoft: { light: "#1A6E4C", dark: "#A6EBCB" },
  warning: { light: "#D98A1E", dark: "#F2B65A" },
  warningSoft: { light: "#FDF0DB", dark: "#3D2F17" },
  onWarningSoft: { light: "#7C4F0E", dark: "#F6D59F" },
  danger: { light: "#C93B3B", dark: "#F07171" },
  dangerSoft: { light: "#FBE4E4", dark: "#401D24" },
  onDangerSoft: { light: "#8F2424", dark: "#F8B9B9" },
  focusRing: { light: "#4D6BFF", dark: "#89A0FF" },
  overlay: { light: "rgba(20, 27, 45, 0.32)", dark: "rgba(4, 6, 15, 0.6)" },
  shadow: { light: "rgba(40, 70, 160, 0.10)", dark: "rgba(0, 0, 0, 0.35)" },
  mascot: { light: "#2E6BFF", dark: "#4C7DFF" },
  mascotGlow: { light: "#D6E2FF", dark: "#25306A" },
  mascotFace: { light: "#FFFFFF", dark: "#FFFFFF" },
  lavender: { light: "#EAE6FF", dark: "#2E2953" },
  onLavender: { light: "#4A40AE", dark: "#D3CCFF" },
  pink: { light: "#FFE3EE", dark: "#3D2234" },
  onPink: { light: "#9A325F", dark: "#F6BCD5" },
  peach: { light: "#FFEADB", dark: "#3D2A1F" },
  onPeach: { light: "#934A22", dark: "#F7CAAA" },
  mint: { light: "#DBF5E8", dark: "#183A2C" },
  onMint: { light: "#1B6E4A", dark: "#A6EBCB" },
  sky: { light: "#DEEEFF", dark: "#1A2F47" },
  onSky: { light: "#22598F", dark: "#ADD4FA" },
  lemon: { light: "#FFF4C7", dark: "#3A3418" },
  onLemon: { light: "#6E570B", dark: "#F2E19E" },
  teal: { light: "#D9F2F2", dark: "#173636" },
  onTeal: { light: "#1A6464", dark: "#A2E2E2" },
} as const satisfies Record<string, ThemeColour>;

export const brandColours = {
  cyan: { light: "#12D8FA", dark: "#3DE2FF" },
  blue: { light: "#1F5BFF", dark: "#4F7DFF" },
  violet: { light: "#8B3DFF", dark: "#A070FF" },
  tileFrom: { light: "#F2F9FF", dark: "#1E2A55" },
  tileTo: { light: "#E6E4FF", dark: "#2A2462" },
  tileBorder: { light: "#C9CCF7", dark: "#3E4A8A" },
} as const satisfies Record<string, ThemeColour>;

export type PaletteToken = keyof typeof palette;
export type BrandToken = keyof typeof brandColours;

/** The palette colour that marks each life area; chips take it and its matching "on" colour. */
export const areaColours = {
  job: "sky",
  project: "lavender",
  personal: "peach",
  leisure: "mint",
  admin: "lemon",
  health: "teal",
  social: "pink",
} as const satisfies Record<string, PaletteToken>;

/** The text colour that goes on a palette colour: sky → onSky. */
export function onColour(token: PaletteToken): PaletteToken {
  return `on${token.charAt(0).toUpperCase()}${token.slice(1)}` as PaletteToken;
}

export const fontStack =
  "'Rubik Variable', 'Rubik', 'Segoe UI', 'Noto Sans Hebrew', 'Arial Hebrew', system-ui, sans-serif";

/** Theme-independent tokens, by group ("--" + hyphenated group + "-" + key). */
export const designTokens = {
  radius: { sm: "8px", md: "12px", card: "16px", widget: "24px", pill: "999px" },
  space: { 1: "4px", 2: "8px", 3: "12px", 4: "16px", 5: "20px", 6: "24px", 7: "32px", 8: "40px" },
  fontSize: {
    xs: "12px",
    sm: "13px",
    md: "14px",
    lg: "16px",
    xl: "18px",
    xxl: "22px",
    display: "28px",
    timer: "52px",
  },
  fontWeight: { regular: "400", medium: "500", semibold: "600", bold: "700" },
  lineHeight: { tight: "1.2", base: "1.5" },
  shadow: { card: "0 8px 24px var(--color-shadow)", pop: "0 16px 40px var(--color-shadow)" },
  motion: { fast: "120ms", base: "200ms", slow: "400ms" },
} as const;

/** bgEnd → bg-end */
export function hyphenate(name: string): string {
  return name.replace(/[A-Z]/g, (capital) => `-${capital.toLowerCase()}`);
}

export function colourProperty(token: PaletteToken): string {
  return `--color-${hyphenate(token)}`;
}

export function brandProperty(token: BrandToken): string {
  return `--brand-${hyphenate(token)}`;
}

export function tokenProperty(group: keyof typeof designTokens, key: string | number): string {
  return `--${hyphenate(group)}-${key}`;
}
