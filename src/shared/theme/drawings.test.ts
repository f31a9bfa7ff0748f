// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

type Theme = typeof import(".");
let theme: Theme;

beforeEach(async () => {
  // A fresh module is a freshly loaded page: the drawing counter starts again.
  vi.resetModules();
  theme = await import(".");
});

function parse(svg: string): Document {
  const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
  expect(doc.getElementsByTagName("parsererror")).toHaveLength(0);
  return doc;
}

const ids = (svg: string) => [...parse(svg).querySelectorAll("[id]")].map((e) => e.id);
const references = (svg: string) => [...svg.matchAll(/url\(#([^)]+)\)/g)].map((m) => m[1]);

describe("drawing ids", () => {
  it("are fresh for every drawing on a page", () => {
    const drawings = [theme.logoSvg(), theme.logoSvg({ title: "Korvane" }), theme.mascotSvg()];
    const prefixes = drawings.map((svg) => ids(svg)[0]!.slice(0, -1));
    expect(prefixes).toEqual(["zq0", "zq1", "zq2"]);
    const all = drawings.flatMap(ids);
    expect(new Set(all).size).toBe(all.length);
    for (const svg of drawings) expect(new Set(references(svg))).toEqual(new Set(ids(svg)));
  });

  it("count in base 36", () => {
    const prefixes = Array.from({ length: 12 }, () => ids(theme.mascotSvg())[0]!.slice(0, -1));
    expect(prefixes.slice(9)).toEqual(["zq9", "zqa", "zqb"]);
  });

  it("name the logo's five gradients and the mascot's one", () => {
    expect(ids(theme.logoSvg())).toEqual(["zq0t", "zq0l", "zq0r", "zq0d", "zq0h"]);
    expect(ids(theme.mascotSvg())).toEqual(["zq1s"]);
  });
});

describe("the logo", () => {
  it("is an image with an escaped title when it has one", () => {
    const svg = theme.logoSvg({ title: `<Kor & "vane">` });
    const root = parse(svg).documentElement;
    expect(root.getAttribute("role")).toBe("img");
    expect(root.firstElementChild?.tagName).toBe("title");
    expect(root.firstElementChild?.textContent).toBe(`<Kor & "vane">`);
    expect(svg).toContain("<title>&lt;Kor &amp; &quot;vane&quot;&gt;</title>");
  });

  it("is hidden from assistive technology without a title", () => {
    expect(parse(theme.logoSvg()).documentElement.getAttribute("aria-hidden")).toBe("true");
  });

  it("has its tile unless told exactly not to", () => {
    const tiles = (svg: string) => parse(svg).querySelectorAll('rect[width="92"]').length;
    expect([
      tiles(theme.logoSvg()),
      tiles(theme.logoSvg({ tile: true })),
      tiles(theme.logoSvg({ tile: false })),
    ]).toEqual([1, 1, 0]);
  });

  it("refers to the page's colours unless a theme is fixed", () => {
    expect(theme.logoSvg()).toContain("stop-color:var(--brand-cyan)");
    expect(theme.logoSvg()).not.toMatch(/#[0-9A-F]{6}/);
    const dark = theme.logoSvg({ theme: "dark" });
    expect(dark).toContain(`stop-color:${theme.brandColours.cyan.dark}`);
    expect(dark).toContain(`stroke="${theme.brandColours.tileBorder.dark}"`);
    expect(dark).not.toContain("var(");
  });
});

describe("the mascot", () => {
  it("is always hidden from assistive technology", () => {
    expect(parse(theme.mascotSvg({ mood: "happy" })).documentElement.getAttribute("aria-hidden")).toBe(
      "true",
    );
  });

  it("smiles wider when happy", () => {
    const mouth = (svg: string) => parse(svg).querySelector("path")!.getAttribute("d");
    expect(mouth(theme.mascotSvg({ mood: "happy" }))).not.toBe(mouth(theme.mascotSvg()));
    expect(mouth(theme.mascotSvg({ mood: "calm" }))).toBe(mouth(theme.mascotSvg()));
  });

  it("takes the light theme's literal colours when asked", () => {
    const svg = theme.mascotSvg({ theme: "light" });
    expect(svg).toContain(`fill="${theme.palette.mascotGlow.light}"`);
    expect(svg).toContain(`stop-color:${theme.palette.mascot.light}`);
  });
});

describe("the wordmark", () => {
  it("is the product name in two parts, left to right", () => {
    const host = document.createElement("div");
    host.innerHTML = theme.wordmarkHtml();
    const mark = host.firstElementChild!;
    expect([mark.className, mark.getAttribute("dir"), mark.textContent]).toEqual([
      "wordmark",
      "ltr",
      "Korvane",
    ]);
    expect([...mark.children].map((c) => [c.className, c.textContent])).toEqual([
      ["wordmark-a", "Kor"],
      ["wordmark-b", "vane"],
    ]);
  });
});

describe("escapeXml", () => {
  it.each([
    ["plain", "plain"],
    ["<b>", "&lt;b&gt;"],
    ["Tom & Jerry", "Tom &amp; Jerry"],
    [`"quoted" 'single'`, "&quot;quoted&quot; &apos;single&apos;"],
    ["&amp;", "&amp;amp;"],
    ["עברית ✓ 🔔", "עברית ✓ 🔔"],
    ["", ""],
  ])("%j", (text, escaped) => {
    expect(theme.escapeXml(text)).toBe(escaped);
  });
});
