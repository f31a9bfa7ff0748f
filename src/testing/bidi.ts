// Someone's text that holds direction controls, and the check that the page shows it
// isolated: each text node that holds it is the whole content of an element that
// isolates (`<bdi>`, or one with `dir`), so its controls reach nothing after it.
import { expect } from "vitest";

/** A right-to-left override, the classic "txt.exe" trick, and a stray isolate end. */
export const hostileText = "\u202Eexe.txt invoice\u2069";

/** Checks every text node holding `text` under `root`; returns how many there were (at least one). */
export function expectIsolated(root: ParentNode, text = hostileText): number {
  const walker = document.createTreeWalker(root as Node, NodeFilter.SHOW_TEXT);
  let found = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent?.includes(text)) continue;
    found += 1;
    const holder = node.parentElement;
    const where = holder?.outerHTML.slice(0, 120);
    expect(holder?.tagName === "BDI" || holder?.hasAttribute("dir"), `isolated: ${where}`).toBe(true);
    expect(holder?.textContent, `alone in its element: ${where}`).toBe(node.textContent);
  }
  expect(found, "the text is shown").toBeGreaterThan(0);
  return found;
}
