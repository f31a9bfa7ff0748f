import { describe, expect, it } from "vitest";
import { ringGeometry, ringShare } from "./progress";

describe("the ring", () => {
  it.each([
    [-0.2, 0],
    [Number.NaN, 0],
    [0, 0],
    [0.5 / 360, 0],
    [1 / 360, 1 / 360],
    [0.5, 0.5],
    [359.9 / 360, 359 / 360],
    [1.3, 1],
  ])("a share of %d draws %d, in whole degrees", (value, drawn) => {
    expect(ringShare(value)).toBeCloseTo(drawn, 12);
  });

  it("leaves the undrawn part as the dash gap", () => {
    const { circumference, offset } = ringGeometry(0.25, 120, 10);
    expect(circumference).toBeCloseTo(2 * Math.PI * 55, 9);
    expect(offset).toBeCloseTo(circumference * 0.75, 9);
  });
});
