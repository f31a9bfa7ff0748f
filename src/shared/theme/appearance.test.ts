// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { applyAppearance, defaultAppearance, motions, parseAppearance, themes } from ".";

describe("parseAppearance", () => {
  it.each([
    ["nothing", null, defaultAppearance],
    ["an empty text", "", defaultAppearance],
    ["only a dark theme", '{"theme":"dark"}', { theme: "dark", motion: "system", mascot: true }],
    [
      "everything chosen",
      '{"theme":"light","motion":"reduce","mascot":false}',
      { theme: "light", motion: "reduce", mascot: false },
    ],
    [
      "a foreign theme, a text mascot and an extra field",
      '{"theme":"sepia","motion":"full","mascot":"no","font":"big"}',
      { theme: "system", motion: "full", mascot: true },
    ],
    ["a wrongly cased value", '{"theme":"Dark","motion":"REDUCE"}', defaultAppearance],
    ["JSON null", "null", defaultAppearance],
    ["a JSON number", "42", defaultAppearance],
    ["a JSON list", '["dark"]', defaultAppearance],
    ["broken JSON", '{"theme":"dark"', defaultAppearance],
  ])("%s", (_name, text, expected) => {
    expect(parseAppearance(text)).toStrictEqual({ ...expected });
  });
});

describe("applyAppearance over every theme and motion", () => {
  const root = document.documentElement;
  beforeEach(() => {
    // A page that was marked before: every choice must leave exactly its own marks.
    root.setAttribute("data-theme", "dark");
    root.setAttribute("data-motion", "reduce");
  });

  const matrix = themes.flatMap((theme) => motions.map((motion) => [theme, motion] as const));
  it.each(matrix)("theme %s, motion %s", (theme, motion) => {
    const stored = JSON.stringify({ theme, motion, mascot: false });
    applyAppearance(parseAppearance(stored));
    expect(root.getAttribute("data-theme")).toBe(theme === "system" ? null : theme);
    expect(root.getAttribute("data-motion")).toBe(motion === "system" ? null : motion);
  });

  it("marks another element when given one, and nothing when given none", () => {
    const element = document.createElement("div");
    applyAppearance({ theme: "light", motion: "full", mascot: true }, element);
    expect([element.getAttribute("data-theme"), element.getAttribute("data-motion")]).toEqual([
      "light",
      "full",
    ]);
    applyAppearance({ theme: "light", motion: "full", mascot: true }, null);
    expect(root.getAttribute("data-theme")).toBe("dark");
  });
});
