import { describe, expect, it } from "vitest";
import { pageErrorsIn } from "./chromium-peer";
import { rollupKiB } from "./lib/memory";
import { summariseRow } from "./summary";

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
});
