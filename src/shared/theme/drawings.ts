import { branding } from "../branding/branding";
import { escapeXml } from "./escape-xml";
import {
  brandColours,
  brandProperty,
  colourProperty,
  palette,
  type BrandToken,
  type PaletteToken,
  type ThemeName,
} from "./tokens";

// Every drawing gets its own id prefix so that gradients of several drawings
// on one page never collide. The counter lives as long as the page.
let drawingCount = 0;

function nextIdPrefix(): string {
  return `zq${(drawingCount++).toString(36)}`;
}

type ColourRef = { brand: BrandToken } | { colour: PaletteToken };

/** A fixed theme gives literal colours; no theme refers to the custom properties, which follow the page. */
function resolveColour(ref: ColourRef, theme: ThemeName | undefined): string {
  if ("brand" in ref) return theme ? brandColours[ref.brand][theme] : `var(${brandProperty(ref.brand)})`;
  return theme ? palette[ref.colour][theme] : `var(${colourProperty(ref.colour)})`;
}

interface Stop {
  readonly offset: number;
  readonly colour: ColourRef;
}

interface Gradient {
  readonly id: string;
  readonly stops: readonly Stop[];
  /** x1 y1 x2 y2 in the shape's own box (0 … 1), or in view-box units when `userSpace`. */
  readonly line: readonly [number, number, number, number];
  readonly userSpace?: boolean;
}

const DIAGONAL = [0, 0, 1, 1] as const;
const HORIZONTAL = [0, 0, 1, 0] as const;

function gradientMarkup(g: Gradient, theme: ThemeName | undefined): string {
  const [x1, y1, x2, y2] = g.line;
  const units = g.userSpace ? ' gradientUnits="userSpaceOnUse"' : "";
  // The colour goes into a style attribute so that var() references resolve.
  const stops = g.stops
    .map((s) => `<stop offset="${s.offset}" style="stop-color:${resolveColour(s.colour, theme)}"/>`)
    .join("");
  return `<linearGradient id="${g.id}" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"${units}>${stops}</linearGradient>`;
}

const cyan: ColourRef = { brand: "cyan" };
const blue: ColourRef = { brand: "blue" };
const violet: ColourRef = { brand: "violet" };

export interface LogoOptions {
  readonly theme?: ThemeName;
  readonly title?: string;
  readonly tile?: boolean;
}

/** The logo: two pillars joined by a wedge, a dot and a base, on a rounded tile. */
export function logoSvg(options: LogoOptions = {}): string {
  const { theme, title, tile } = options;
  const p = nextIdPrefix();
  const gradients: Gradient[] = [
    {
      id: `${p}t`,
      line: DIAGONAL,
      stops: [
        { offset: 0, colour: { brand: "tileFrom" } },
        { offset: 1, colour: { brand: "tileTo" } },
      ],
    },
    {
      id: `${p}l`,
      line: DIAGONAL,
      stops: [
        { offset: 0, colour: cyan },
        { offset: 1, colour: blue },
      ],
    },
    {
      id: `${p}r`,
      line: [50, 67, 84, 20],
      userSpace: true,
      stops: [
        { offset: 0.3, colour: blue },
        { offset: 1, colour: violet },
      ],
    },
    {
      id: `${p}d`,
      line: [34, 22, 60, 62],
      userSpace: true,
      stops: [
        { offset: 0, colour: cyan },
        { offset: 1, colour: violet },
      ],
    },
    {
      id: `${p}h`,
      line: HORIZONTAL,
      stops: [
        { offset: 0, colour: cyan },
        { offset: 0.5, colour: blue },
        { offset: 1, colour: violet },
      ],
    },
  ];
  const accessible = title === undefined ? ' aria-hidden="true"' : ' role="img"';
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"${accessible} focusable="false">`,
    title === undefined ? "" : `<title>${escapeXml(title)}</title>`,
    `<defs>${gradients.map((g) => gradientMarkup(g, theme)).join("")}</defs>`,
    tile === false
      ? ""
      : `<rect x="4" y="4" width="92" height="92" rx="22" fill="url(#${p}t)" stroke="${resolveColour({ brand: "tileBorder" }, theme)}" stroke-width="1"/>`,
    `<path d="M30 20h13l21 47H51z" fill="url(#${p}d)" fill-opacity="0.5"/>`,
    `<path d="M28 20h44L62 40H38z" fill="url(#${p}r)"/>`,
    `<rect x="16" y="20" width="24" height="47" rx="12" fill="url(#${p}l)"/>`,
    `<rect x="60" y="20" width="24" height="47" rx="12" fill="url(#${p}r)"/>`,
    `<circle cx="50" cy="64.5" r="6.8" fill="url(#${p}l)"/>`,
    `<rect x="20.5" y="74" width="59" height="6.8" rx="3.4" fill="url(#${p}h)"/>`,
    "</svg>",
  ];
  return parts.join("");
}

export interface MascotOptions {
  readonly theme?: ThemeName;
  readonly mood?: string;
}

const SMILE = "M41 57Q48 62.5 55 57";
const WIDE_SMILE = "M37 55Q48 68 59 55";

/** The round mascot; decorative, so always hidden from assistive technology. */
export function mascotSvg(options: MascotOptions = {}): string {
  const { theme, mood } = options;
  const p = nextIdPrefix();
  const c = (ref: ColourRef) => resolveColour(ref, theme);
  const body: Gradient = {
    id: `${p}s`,
    line: DIAGONAL,
    stops: [
      { offset: 0, colour: cyan },
      { offset: 0.5, colour: { colour: "mascot" } },
      { offset: 1, colour: violet },
    ],
  };
  const face = c({ colour: "mascotFace" });
  return [
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96" aria-hidden="true" focusable="false">',
    `<defs>${gradientMarkup(body, theme)}</defs>`,
    `<circle cx="48" cy="50" r="42" fill="${c({ colour: "mascotGlow" })}" opacity="0.7"/>`,
    `<circle cx="48" cy="50" r="32" fill="url(#${p}s)"/>`,
    `<ellipse cx="38" cy="36" rx="10" ry="6" fill="${c({ colour: "surface" })}" opacity="0.35"/>`,
    `<circle cx="38" cy="47" r="4" fill="${face}"/>`,
    `<circle cx="58" cy="47" r="4" fill="${face}"/>`,
    `<path d="${mood === "happy" ? WIDE_SMILE : SMILE}" fill="none" stroke="${face}" stroke-width="3.5" stroke-linecap="round"/>`,
    "</svg>",
  ].join("");
}

/** The product name as the wordmark: first part in the text colour, second in the brand gradient. */
export function wordmarkHtml(): string {
  const [first, second] = branding.wordmark;
  return `<span class="wordmark" dir="ltr"><span class="wordmark-a">${escapeXml(first)}</span><span class="wordmark-b">${escapeXml(second)}</span></span>`;
}
