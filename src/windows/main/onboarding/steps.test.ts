import { describe, expect, it } from "vitest";
import { finishPatch, toggled } from "./steps";

describe("what Done stores", () => {
  it("only focus ticked switches today and capture off", () => {
    expect(finishPatch(new Set(["focus"]))).toEqual({
      today: { enabled: false },
      focus: { enabled: true },
      capture: { enabled: false },
    });
  });

  it("toggling takes a kind out and puts it back", () => {
    const out = toggled(new Set(["today", "focus"]), "today");
    expect([...out]).toEqual(["focus"]);
    expect([...toggled(out, "today")].sort()).toEqual(["focus", "today"]);
  });
});
