// Colours come only from the theme's design tokens: no file outside the theme
// module names a colour of its own, so the dark theme reaches everything.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { describe, expect, it } from "vitest";

const root = resolve(import.meta.dirname, "../..");
const source = join(root, "src");
const themeModule = join(source, "shared", "theme");

// The CSS named colours a hand would reach for; `transparent` and `currentColor` are no colour of their own.
const named =
  "white|black|red|green|blue|yellow|orange|purple|pink|gray|grey|silver|navy|teal|maroon|olive|lime|aqua|fuchsia|brown|gold|beige|ivory|coral|salmon|crimson|indigo|violet|tomato|khaki|lavender|whitesmoke|gainsboro|lightgray|lightgrey|darkgray|darkgrey|dimgray|dimgrey|ghostwhite|snow|azure|mintcream|aliceblue|honeydew";
const colourFunction = /\b(?:rgba?|hsla?|hwb|lab|lch|oklab|oklch|color)\(/i;
const hexInCss = /#[0-9a-f]{3,8}\b/i;
const namedInCss = new RegExp(`:[^;{}]*\\b(?:${named})\\b`, "i");
const hexInCode = /["'`]#[0-9a-f]{3,8}["'`]/i;
// In code a name is a colour only where a style property takes it (an inline style).
const namedInCode = new RegExp(
  `\\b(?:color|background|backgroundColor|fill|stroke|borderColor|outlineColor)\\s*:\\s*["'\`](?:${named})["'\`]`,
  "i",
);

/** The colour literals on each line of a style sheet or of page code. */
function colourLiterals(text: string, kind: "css" | "code"): string[] {
  const found: string[] = [];
  const withoutComments = text.replace(/\/\*[\s\S]*?\*\//g, (c) => c.replace(/[^\n]/g, " "));
  withoutComments.split("\n").forEach((line, i) => {
    const code = kind === "code" ? line.replace(/\/\/.*$/, "") : line;
    const patterns =
      kind === "css" ? [hexInCss, colourFunction, namedInCss] : [hexInCode, colourFunction, namedInCode];
    for (const pattern of patterns) {
      const match = code.match(pattern);
      if (match) found.push(`${i + 1}: ${match[0]}`);
    }
  });
  return found;
}

function pageFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return path === themeModule ? [] : pageFiles(path);
    return /\.(css|ts|tsx)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

describe("colour literals", () => {
  it.each([
    ["a hex colour", ".a { color: #fff; }", "css", ["1: #fff"]],
    ["an rgb colour", ".a { box-shadow: 0 1px rgb(0 0 0 / 12%); }", "css", ["1: rgb("]],
    ["a named colour", ".a {\n  background: white;\n}", "css", ["2: : white"]],
    ["a token", ".a { color: var(--color-text); border: 1px solid transparent; }", "css", []],
    ["a commented colour", "/* was #fff */ .a { color: var(--color-text); }", "css", []],
    ["an id selector", "#root { height: 100%; }", "css", []],
    ["a hex string", 'const c = "#1a2b3c";', "code", ['1: "#1a2b3c"']],
    ["an inline named colour", "style={{ color: 'red' }}", "code", ["1: color: 'red'"]],
    ["a word that names a colour", 'refuse("an unlisted key", { colour: "red" });', "code", []],
    ["an rgba string", "fill: `rgba(0, 0, 0, 0.5)`", "code", ["1: rgba("]],
    ["an element id", 'document.querySelector("#root")', "code", []],
  ] as const)("finds %s", (_, text, kind, expected) => {
    expect(colourLiterals(text, kind)).toEqual(expected);
  });

  it("appear nowhere in the pages outside the theme module", () => {
    const offences = pageFiles(source).flatMap((file) =>
      colourLiterals(readFileSync(file, "utf8"), file.endsWith(".css") ? "css" : "code").map(
        (hit) => `${relative(root, file)}:${hit}`,
      ),
    );
    expect(offences).toEqual([]);
  });
});
