import { describe, expect, it } from "vitest";
import { withHeadScript } from "../lib/static-server";
import { labelOf } from "./page-shell";

describe("the peer's stand-in of the shell", () => {
  it.each([
    ["/", "", "main"],
    ["/index.html", "", "main"],
    ["/hub.html", "", "hub"],
    ["/capture.html", "", "capture"],
    ["/widget.html", "", "widget"],
    ["/widget.html", "?kind=nownext", "widget"],
    ["/widget.html", "?kind=today", "widget-today"],
  ])("gives %s%s the label %s", (pathname, search, label) => {
    expect(labelOf({ pathname, search })).toBe(label);
  });

  it("runs before the page's own modules", () => {
    const page = '<html><head><script type="module" src="/assets/index.js"></script></head></html>';
    const served = withHeadScript(page);
    expect(served.indexOf("bench-head-script.js")).toBeLessThan(served.indexOf("/assets/index.js"));
    expect(served).not.toContain('type="module" src="/bench-head-script.js"');
  });
});
