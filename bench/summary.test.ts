import { describe, expect, it } from "vitest";
import { pageErrorsIn } from "./chromium-peer";
import { rollupKiB } from "./lib/memory";
import { type Bound, goalMet, notJudgedBecause, summariseRow } from "./summary";

describe("bench figures", () => {
  it("reads PSS and the private pages from smaps_rollup", () => {
    const rollup = [
      "Rss:              120000 kB",
      "Pss:               80000 kB",
      "Shared_Clean:      30000 kB",
      "Private_Clean:      5000 kB",
      "Private_Dirty:     40000 kB",
    ].join("\n");
    expect(rollupKiB(rollup)).toEqual({ pss: 80000, uss: 45000 });
    expect(rollupKiB("")).toEqual({ pss: 0, uss: 0 });
  });

  it("takes ratios within each run, not of the medians", () => {
    const row = summariseRow([
      { korvane: 100, peer: 200, floor: 50 },
      { korvane: 300, peer: 400, floor: 100 },
      { korvane: 50, peer: 1000, floor: 50 },
    ]);
    expect(row).toEqual({ korvane: 100, peer: 400, perPeer: 0.5, floor: 50, perFloor: 2 });
  });

  it("leaves out a side that did not run", () => {
    expect(summariseRow([{ korvane: 3 }, { korvane: 5 }])).toEqual({
      korvane: 4,
      peer: null,
      perPeer: null,
      floor: null,
      perFloor: null,
    });
  });

  it("finds the pages' errors in Chromium's log", () => {
    const log = [
      '[1:1:INFO:CONSOLE(12)] "korvane hub 0.1.0 started (signed out)", source: http://127.0.0.1:1/assets/hub.js (12)',
      '[1:1:INFO:CONSOLE(3)] "Uncaught Error: Korvane shell unavailable", source: http://127.0.0.1:1/assets/index.js (3)',
      "[1:1:ERROR:gpu_init.cc(1)] not a page",
    ].join("\n");
    expect(pageErrorsIn(log)).toHaveLength(1);
  });

  const row = { korvane: 40, floor: 30, perFloor: 1.3, peer: null, perPeer: null };
  it.each<[string, Bound[], boolean | null]>([
    ["a ratio at its bound", [{ of: "floor", atMost: 1.3 }], true],
    ["a ratio over its bound", [{ of: "floor", atMost: 1.2 }], false],
    [
      "a bound on a side that did not run",
      [
        { of: "floor", atMost: 2 },
        { of: "peer", atMost: 0.5 },
      ],
      null,
    ],
    ["a figure below its strict bound", [{ of: "figure", atMost: 50, strict: true }], true],
    ["a figure at its strict bound", [{ of: "figure", atMost: 40, strict: true }], false],
  ])("judges %s", (_, goal, met) => {
    expect(goalMet(goal, row)).toBe(met);
  });

  const clean = { runs: 5, flagged: 0, names: [] };
  it.each([
    ["a quiet, clean run", { loadStart: 0.4, loadEnd: 0.9, skew: clean }, null],
    [
      "a load above 1 at the start",
      { loadStart: 1.2, loadEnd: 0.5, skew: clean },
      /load average was above 1 \(1\.20\)/,
    ],
    ["a load above 1 at the end", { loadStart: 0.5, loadEnd: 7, skew: clean }, /above 1 \(7\.00\)/],
    [
      "engines outside the measured trees",
      { loadStart: 0.5, loadEnd: 0.5, skew: { ...clean, flagged: 1 } },
      /skew check/,
    ],
  ])("judges no goal after %s", (_, conditions, reason) => {
    const why = notJudgedBecause(conditions);
    if (reason === null) expect(why).toBeNull();
    else expect(why).toMatch(reason);
  });
});
