import {
  areaColours,
  brandColours,
  brandProperty,
  colourProperty,
  designTokens,
  fontStack,
  onColour,
  palette,
  tokenProperty,
  type BrandToken,
  type PaletteToken,
  type ThemeName,
} from "./tokens";

const BRAND_GRADIENT =
  "--brand-gradient: linear-gradient(90deg, var(--brand-cyan), var(--brand-blue) 50%, var(--brand-violet));";
const MOTION_OFF = Object.keys(designTokens.motion)
  .map((key) => `${tokenProperty("motion", key)}: 0ms;`)
  .join(" ");

function colourDeclarations(theme: ThemeName): string[] {
  return [
    ...Object.entries(palette).map(
      ([token, colour]) => `${colourProperty(token as PaletteToken)}: ${colour[theme]};`,
    ),
    ...Object.entries(brandColours).map(
      ([token, colour]) => `${brandProperty(token as BrandToken)}: ${colour[theme]};`,
    ),
    BRAND_GRADIENT,
  ];
}

function tokenDeclarations(): string[] {
  const declarations = [`--font-family: ${fontStack};`];
  for (const [group, entries] of Object.entries(designTokens)) {
    for (const [key, value] of Object.entries(entries)) {
      declarations.push(`${tokenProperty(group as keyof typeof designTokens, key)}: ${value};`);
    }
  }
  return declarations;
}

function rule(selector: string, declarations: readonly string[]): string {
  return `${selector} {\n${declarations.map((d) => `  ${d}`).join("\n")}\n}`;
}

function buildThemeCss(): string {
  const dark = [...colourDeclarations("dark"), "color-scheme: dark;"];
  return [
    rule(":root", [...colourDeclarations("light"), ...tokenDeclarations(), "color-scheme: light;"]),
    `@media (prefers-color-scheme: dark) {\n${rule(':root:not([data-theme="light"])', dark)}\n}`,
    rule(':root[data-theme="dark"]', dark),
    `@media (prefers-reduced-motion: reduce) {\n${rule(':root:not([data-motion="full"])', [MOTION_OFF])}\n}`,
    rule(':root[data-motion="reduce"]', [MOTION_OFF]),
    ...Object.entries(areaColours).map(([area, colour]) =>
      rule(`[data-area="${area}"]`, [
        `--area-fill: var(${colourProperty(colour)});`,
        `--area-text: var(${colourProperty(onColour(colour))});`,
      ]),
    ),
  ].join("\n");
}

let built: string | undefined;

/**
 * The custom properties of both themes and the rules that switch them: light
 * unless the root says dark, or the system prefers dark and the root does not
 * say light; motion off when the root says reduce, or the system prefers
 * reduced motion and the root does not say full.
 */
export function themeCss(): string {
  built ??= buildThemeCss();
  return built;
}

export function wordmarkCss(): string {
  return [
    ".wordmark { display: inline-block; font-weight: 700; letter-spacing: -0.02em; line-height: 1.1; white-space: nowrap; unicode-bidi: isolate; }",
    ".wordmark-a { color: var(--color-text); }",
    ".wordmark-b { background: var(--brand-gradient); -webkit-background-clip: text; background-clip: text; color: transparent; }",
  ].join("\n");
}
