// The accessibility check: axe-core run in a window's page, as it is now, for the
// rules of WCAG 2.x at levels A and AA. A finding of impact "serious" or "critical"
// fails the check. The gallery runs it on every picture it takes (the same page
// state, in the same run); any flow can run it on a state of its own.
import fs from "node:fs";
import { createRequire } from "node:module";
import type { DrivenProgram } from "../../support/driven-program";

/** The rule sets checked: WCAG 2.0, 2.1 and 2.2, levels A and AA. */
export const wcagTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] as const;

/** The impacts that fail the check. */
export const failingImpacts: readonly string[] = ["serious", "critical"];

/**
 * Rules not run, each with its reason. Every entry is a finding not mended yet:
 * it goes when the mend lands.
 */
export const rulesOff: Readonly<Record<string, string>> = {};

/**
 * Findings let through where they stand: a rule on the elements a selector
 * matches (`Element.matches`), each with its reason; the rule still runs everywhere else.
 */
export interface KnownFinding {
  rule: string;
  selector: string;
  reason: string;
}

export const knownFindings: readonly KnownFinding[] = [];

/** One element that breaks one rule, as the check reports it. */
export interface AccessibilityFinding {
  rule: string;
  impact: string;
  help: string;
  /** The element's selector (axe's), and its markup cut short. */
  target: string;
  html: string;
  summary: string;
}

const axeSource = (() => {
  let source: string | null = null;
  return () => {
    source ??= fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
    return source;
  };
})();

// Runs axe in the page once it is loaded there (a page keeps it until it loads anew).
const runScript = `
const [options, known, failing, done] = arguments;
const matches = (node, finding) => {
  const element = document.querySelector(node.target.join(" "));
  return element !== null && element.matches(finding.selector);
};
window.axe.run(document, options).then(
  (results) => done({ findings: results.violations.flatMap((rule) =>
    rule.nodes
      .filter((node) => failing.includes(node.impact ?? rule.impact))
      .filter((node) => !known.some((finding) => finding.rule === rule.id && matches(node, finding)))
      .map((node) => ({
        rule: rule.id,
        impact: node.impact ?? rule.impact,
        help: rule.help,
        target: node.target.join(" "),
        html: node.html.slice(0, 160),
        summary: (node.failureSummary ?? "").replace(/\\s+/g, " ").slice(0, 300),
      }))) }),
  (error) => done({ error: String(error) }),
);
`;

/** The findings that fail the check in the current page (the one the next commands run in). */
export async function accessibilityFindings(app: DrivenProgram): Promise<AccessibilityFinding[]> {
  if (!(await app.execute<boolean>("return typeof window.axe?.run === 'function';"))) {
    await app.execute(`${axeSource()}\nreturn true;`);
  }
  const options = {
    runOnly: { type: "tag", values: wcagTags },
    rules: Object.fromEntries(Object.keys(rulesOff).map((rule) => [rule, { enabled: false }])),
    resultTypes: ["violations"],
  };
  const answer = await app.executeAsync<{ findings?: AccessibilityFinding[]; error?: string }>(
    runScript,
    options,
    knownFindings,
    failingImpacts,
  );
  if (answer.error !== undefined) throw new Error(`the accessibility check did not run: ${answer.error}`);
  return answer.findings ?? [];
}

/** The findings as lines to read, each under the place (picture, state) it was found in. */
export function describeFindings(findingsByPlace: ReadonlyMap<string, AccessibilityFinding[]>): string {
  const lines: string[] = [];
  for (const [place, findings] of findingsByPlace) {
    if (findings.length === 0) continue;
    lines.push(`${place}:`);
    for (const f of findings) {
      lines.push(`  ${f.rule} (${f.impact}): ${f.help}`, `    at ${f.target}: ${f.html}`, `    ${f.summary}`);
    }
  }
  return lines.join("\n");
}

/** Fails with every finding of the current page, named by `place`. */
export async function expectAccessible(app: DrivenProgram, place: string): Promise<void> {
  const findings = await accessibilityFindings(app);
  if (findings.length > 0) {
    throw new Error(`accessibility findings:\n${describeFindings(new Map([[place, findings]]))}`);
  }
}
