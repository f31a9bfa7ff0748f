// Every rule of a view's style sheet starts at the view's root element, so a
// class in one view can never restyle another: `.tasks-view ...`, or
// `:where(.tasks-view) ...` (scoped without weighing more than the class
// alone), after at most the page's direction (`[dir="rtl"] ...`).
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { viewOrder } from "../../../shared/views";

const views = import.meta.dirname;

/** Roots beside the view's own that a sheet reaches into, where its parts are shown too. */
const sharedWith: Readonly<Record<string, readonly string[]>> = {
  // The messenger link, the calendar's control and the widget boxes are steps of the first-use setup.
  "settings/settings.css": [".onboarding"],
  // The head with the mascot, which the coach shows as well.
  "braindump/view-intro.css": [".coach-view"],
};

/** The selectors of every style rule, those inside @media and @container included. */
function selectorsOf(css: string): string[] {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, "");
  const found: string[] = [];
  const walk = (from: number, to: number) => {
    let i = from;
    while (i < to) {
      const open = text.indexOf("{", i);
      if (open < 0 || open >= to) return;
      let depth = 0;
      let close = open;
      for (; close < to; close++) {
        if (text[close] === "{") depth++;
        else if (text[close] === "}" && --depth === 0) break;
      }
      const prelude = text
        .slice(i, open)
        .replace(/^[\s}]+/, "")
        .trim();
      if (
        prelude.startsWith("@media") ||
        prelude.startsWith("@container") ||
        prelude.startsWith("@supports")
      ) {
        walk(open + 1, close);
      } else if (prelude.startsWith("@")) {
        found.push(prelude); // no other at-rule belongs in a view's sheet
      } else {
        found.push(...splitList(prelude));
      }
      i = close + 1;
    }
  };
  walk(0, text.length);
  return found;
}

/** A selector list split at its top-level commas. */
function splitList(list: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < list.length; i++) {
    const c = list[i];
    if (c === "(" || c === "[") depth++;
    else if (c === ")" || c === "]") depth--;
    else if (c === "," && depth === 0) {
      parts.push(list.slice(start, i).trim());
      start = i + 1;
    }
  }
  parts.push(list.slice(start).trim());
  return parts;
}

/** Whether a selector starts at one of the roots. */
function startsAtRoot(selector: string, roots: readonly string[]): boolean {
  const rest = selector.replace(/^\[dir="(?:rtl|ltr)"\]\s+/, "");
  const where = rest.match(/^:where\(([^()]*)\)/);
  if (where) return splitList(where[1]!).every((root) => roots.includes(root));
  return roots.some((root) => rest.startsWith(root) && !/[\w-]/.test(rest.charAt(root.length)));
}

describe("what starts at a root", () => {
  it.each([
    [".tasks-view", true],
    [".tasks-view.with-panel .row", true],
    [":where(.tasks-view) .row-title", true],
    ['[dir="rtl"] :where(.tasks-view) .row-arrow', true],
    [":where(.tasks-view, .onboarding) .row", true],
    [".row-title", false],
    [".tasks-view-extra .row", false],
    [":where(.today-view) .row", false],
    [":where(.tasks-view, .today-view) .row", false],
    ['[dir="rtl"] .row-arrow', false],
    [".row :where(.tasks-view)", false],
  ])("%s: %s", (selector, starts) => {
    expect(startsAtRoot(selector, [".tasks-view", ".onboarding"])).toBe(starts);
  });

  it("finds the selectors inside media and container queries", () => {
    const css =
      "/* a, b */ .a, .b > .c { x: 1 } @media (width < 1px) { .d { y: 2 } } @container (width > 2px) { .e:is(.f, .g) {} }";
    expect(selectorsOf(css)).toEqual([".a", ".b > .c", ".d", ".e:is(.f, .g)"]);
  });
});

describe.each(viewOrder)("the %s view's sheets", (view) => {
  const folder = join(views, view);
  const sheets = readdirSync(folder).filter((name) => name.endsWith(".css"));
  const root = `.${view}-view`;

  it("exist, and the view's root element carries the root class", () => {
    expect(sheets.length).toBeGreaterThan(0);
    const code = readdirSync(folder)
      .filter((name) => name.endsWith(".tsx") && !name.includes(".test."))
      .map((name) => readFileSync(join(folder, name), "utf8"))
      .join("\n");
    expect(code).toMatch(new RegExp(`className=\\{?[^>]*"${view}-view[ "]`));
  });

  it.each(sheets)("every rule of %s starts at the view's root", (sheet) => {
    const roots = [root, ...(sharedWith[`${view}/${sheet}`] ?? [])];
    const css = readFileSync(join(folder, sheet), "utf8");
    const astray = selectorsOf(css).filter((selector) => !startsAtRoot(selector, roots));
    expect(astray).toEqual([]);
  });
});
