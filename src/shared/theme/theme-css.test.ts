import { describe, expect, it } from "vitest";
import { areaColours, brandColours, palette, themeCss, wordmarkCss } from ".";

/** The declarations of the block whose selector (and enclosing media condition) is given. */
function block(css: string, selector: string, media?: string): Map<string, string> {
  const scope = media ? css.slice(css.indexOf(`@media ${media}`)) : css;
  const start = scope.indexOf(`${selector} {`);
  expect(start, `${media ?? ""} ${selector}`).toBeGreaterThanOrEqual(0);
  const body = scope.slice(start + selector.length + 2, scope.indexOf("}", start));
  return new Map(
    body
      .split(";")
      .map((d) => d.trim())
      .filter(Boolean)
      .map((d) => [d.slice(0, d.indexOf(":")).trim(), d.slice(d.indexOf(":") + 1).trim()]),
  );
}

describe("the theme style text", () => {
  const css = themeCss();

  it("declares every light colour and every token on the root", () => {
    const root = block(css, ":root");
    expect(root.get("--color-bg")).toBe("#EEF4FF");
    expect(root.get("--color-bg-end")).toBe("#F4F0FF");
    expect(root.get("--color-on-teal")).toBe("#1A6464");
    expect(root.get("--brand-tile-from")).toBe("#F2F9FF");
    expect(root.get("--brand-gradient")).toBe(
      "linear-gradient(90deg, var(--brand-cyan), var(--brand-blue) 50%, var(--brand-violet))",
    );
    expect(root.get("--font-family")).toMatch(/^'Rubik Variable', /);
    expect(root.get("--font-size-xs")).toBe("12px");
    expect(root.get("--space-5")).toBe("20px");
    expect(root.get("--shadow-card")).toBe("0 8px 24px var(--color-shadow)");
    expect(root.get("--motion-slow")).toBe("400ms");
    expect(root.get("color-scheme")).toBe("light");
    expect([...root.keys()].filter((k) => k.startsWith("--color-"))).toHaveLength(
      Object.keys(palette).length,
    );
  });

  it.each([
    [
      "the system's dark mode unless the root says light",
      ':root:not([data-theme="light"])',
      "(prefers-color-scheme: dark)",
    ],
    ["a root marked dark, whatever the system says", ':root[data-theme="dark"]', undefined],
  ])("switches to every dark value for %s", (_name, selector, media) => {
    const dark = block(css, selector, media);
    for (const [token, colour] of Object.entries({ ...palette, ...brandColours })) {
      const property = [...dark.keys()].find(
        (k) => k.replace(/^--(color|brand)-/, "").replaceAll("-", "") === token.toLowerCase(),
      );
      expect([token, property && dark.get(property)]).toEqual([token, colour.dark]);
    }
    expect(dark.get("--brand-gradient")).toBeDefined();
    expect(dark.get("color-scheme")).toBe("dark");
  });

  it.each([
    [
      "the system's reduced motion unless the root says full",
      ':root:not([data-motion="full"])',
      "(prefers-reduced-motion: reduce)",
    ],
    ["a root marked reduce", ':root[data-motion="reduce"]', undefined],
  ])("turns motion off for %s", (_name, selector, media) => {
    const off = block(css, selector, media);
    expect(Object.fromEntries(off)).toEqual({
      "--motion-fast": "0ms",
      "--motion-base": "0ms",
      "--motion-slow": "0ms",
    });
  });

  it.each(Object.keys(areaColours))("colours the area %s", (area) => {
    const rule = block(css, `[data-area="${area}"]`);
    expect(rule.get("--area-fill")).toMatch(/^var\(--color-[a-z]+\)$/);
    expect(rule.get("--area-text")).toMatch(/^var\(--color-on-[a-z]+\)$/);
  });

  it("gives health teal on teal text", () => {
    expect(Object.fromEntries(block(css, '[data-area="health"]'))).toEqual({
      "--area-fill": "var(--color-teal)",
      "--area-text": "var(--color-on-teal)",
    });
  });

  it("is built once", () => {
    expect(themeCss()).toBe(css);
  });

  it("comes with the three wordmark rules", () => {
    expect(
      wordmarkCss()
        .split("\n")
        .map((line) => line.slice(0, line.indexOf(" {"))),
    ).toEqual([".wordmark", ".wordmark-a", ".wordmark-b"]);
  });
});
