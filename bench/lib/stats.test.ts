import { describe, expect, it } from "vitest";
import { median, medianOfRuns, percentile } from "./stats";

describe("bench statistics", () => {
  it.each([
    [[5], 0.5, 5],
    [[1, 2, 3, 4], 0.5, 2],
    [[4, 1, 3, 2], 0.99, 4],
    [Array.from({ length: 100 }, (_, i) => i + 1), 0.99, 99],
    [[], 0.5, Number.NaN],
  ])("percentile of %j at %d", (samples, p, expected) => {
    expect(percentile(samples, p)).toEqual(expected);
  });

  it("takes the middle value, or the mean of the two middle ones", () => {
    expect(median([3, 1, 2])).toBe(2);
    expect(median([4, 1, 3, 2])).toBe(2.5);
  });

  it("summarises each key over the runs", () => {
    expect(
      medianOfRuns([
        { a: 1, b: 10 },
        { a: 3, b: 30 },
        { a: 2, b: 20 },
      ]),
    ).toEqual({ a: 2, b: 20 });
  });
});
