// The compared figures of the table: each row's value for Korvane and, where there is one, for
// the peer, over several runs. Ratios are taken within each run, then their median: runs on a
// busy machine move both sides together.
import type { ChannelResult } from "./channel";
import type { PeerResult } from "./chromium-peer";
import type { FloorResult } from "./floor";
import type { HandoverResult } from "./handover";
import { median } from "./lib/stats";
import type { Reading } from "./memory";
import type { StartupResult } from "./startup";

export interface DrivenRun {
  startup: StartupResult;
  memory: { fourWindows: Reading; widgetsShown: Reading; widgetsHidden: Reading; webProcesses: number };
  channel: ChannelResult;
  fanout: { fourWindowsMs: number; elevenWindowsMs: number };
}

export interface Run {
  driven: DrivenRun;
  handover: HandoverResult;
  peer: PeerResult | null;
  floor: FloorResult;
}

/** One row's figures in one run. */
export interface Figures {
  korvane: number;
  peer?: number | undefined;
  floor?: number | undefined;
}

export interface Row {
  id: string;
  label: string;
  digits: number;
  goal?: string;
  /** Counts, not amounts: a ratio says nothing. */
  noRatio?: boolean;
  pick: (run: Run) => Figures;
}

export interface RowSummary {
  korvane: number | null;
  floor: number | null;
  /** Median over runs of Korvane / floor. */
  perFloor: number | null;
  peer: number | null;
  /** Median over runs of Korvane / peer. */
  perPeer: number | null;
}

const medianOrNull = (values: (number | undefined)[]) => {
  const present = values.filter((v): v is number => v !== undefined && Number.isFinite(v));
  return present.length > 0 ? median(present) : null;
};

export function summariseRow(figures: readonly Figures[]): RowSummary {
  return {
    korvane: medianOrNull(figures.map((f) => f.korvane)),
    floor: medianOrNull(figures.map((f) => f.floor)),
    perFloor: medianOrNull(figures.map((f) => (f.floor ? f.korvane / f.floor : undefined))),
    peer: medianOrNull(figures.map((f) => f.peer)),
    perPeer: medianOrNull(figures.map((f) => (f.peer ? f.korvane / f.peer : undefined))),
  };
}

interface Readings {
  korvane: Reading;
  peer?: Reading | undefined;
  floor?: Reading | undefined;
}
const memory = (pick: (run: Run) => Readings, kind: "pssMiB" | "ussMiB") => {
  return (run: Run): Figures => {
    const { korvane, peer, floor } = pick(run);
    return { korvane: korvane[kind], peer: peer?.[kind], floor: floor?.[kind] };
  };
};
const fourWindows = (r: Run) => ({
  korvane: r.driven.memory.fourWindows,
  peer: r.peer?.fourWindows,
  floor: r.floor.fourViews,
});
const widgetsShown = (r: Run) => ({
  korvane: r.driven.memory.widgetsShown,
  peer: r.peer?.widgetsShown,
  floor: r.floor.sevenViews,
});
const widgetsHidden = (r: Run) => ({ korvane: r.driven.memory.widgetsHidden, peer: r.peer?.widgetsShown });

export const rows: Row[] = [
  {
    id: "fourWindowsPss",
    label: "memory: 4 windows, PSS (MiB)",
    digits: 1,
    pick: memory(fourWindows, "pssMiB"),
  },
  {
    id: "fourWindowsUss",
    label: "memory: 4 windows, USS (MiB)",
    digits: 1,
    pick: memory(fourWindows, "ussMiB"),
  },
  {
    id: "widgetsShownPss",
    label: "memory: 4 windows + 3 widgets shown, PSS",
    digits: 1,
    goal: "≤ 1.3× floor, ≤ 0.5× peer",
    pick: memory(widgetsShown, "pssMiB"),
  },
  {
    id: "widgetsShownUss",
    label: "memory: 4 windows + 3 widgets shown, USS",
    digits: 1,
    pick: memory(widgetsShown, "ussMiB"),
  },
  {
    id: "widgetsHiddenPss",
    label: "memory: 4 windows + 3 widgets hidden, PSS",
    digits: 1,
    pick: memory(widgetsHidden, "pssMiB"),
  },
  {
    id: "processes",
    label: "web processes / peer processes",
    digits: 0,
    noRatio: true,
    pick: (r) => ({ korvane: r.driven.memory.webProcesses, peer: r.peer?.processes }),
  },
  {
    id: "plainHubReady",
    label: "start-up: exec → hub ready (ms)",
    digits: 0,
    goal: "≤ 1.5× floor",
    // The floor: exec until its four blank pages had loaded.
    pick: (r) => ({ korvane: r.handover.plainHubReadyMs, floor: r.floor.startupMs }),
  },
  {
    id: "hubReady",
    label: "start-up, automated: exec → hub ready (ms)",
    digits: 0,
    pick: (r) => ({ korvane: r.driven.startup.hubReadyMs }),
  },
  {
    id: "allLoaded",
    label: "start-up, automated: exec → 4 pages loaded (ms)",
    digits: 0,
    pick: (r) => ({ korvane: r.driven.startup.allLoadedMs }),
  },
  {
    id: "handover",
    label: "second launch: exec → exit (ms)",
    digits: 1,
    goal: "< 50",
    pick: (r) => ({ korvane: r.handover.handoverMs }),
  },
  {
    id: "channelP50",
    label: "channel round trip p50 (ms)",
    digits: 3,
    goal: "≤ 1.1× floor",
    pick: (r) => ({ korvane: r.driven.channel.p50Ms, floor: r.floor.channel.p50Ms }),
  },
  {
    id: "channelP99",
    label: "channel round trip p99 (ms)",
    digits: 3,
    pick: (r) => ({ korvane: r.driven.channel.p99Ms, floor: r.floor.channel.p99Ms }),
  },
  {
    id: "fanoutFour",
    label: "event fan-out, 4 windows (ms)",
    digits: 1,
    pick: (r) => ({ korvane: r.driven.fanout.fourWindowsMs }),
  },
  {
    id: "fanoutEleven",
    label: "event fan-out, 11 windows (ms)",
    digits: 1,
    goal: "≤ 16",
    pick: (r) => ({ korvane: r.driven.fanout.elevenWindowsMs }),
  },
];

export type Summary = Record<string, RowSummary>;

export function summarise(runs: readonly Run[]): Summary {
  return Object.fromEntries(rows.map((row) => [row.id, summariseRow(runs.map(row.pick))]));
}

/** Per run, the engine processes that ran outside the measured trees while memory was read. */
export function skew(runs: readonly Run[]): { runs: number; flagged: number; names: string[] } {
  const outside = runs.map((r) =>
    [
      r.driven.memory.fourWindows,
      r.driven.memory.widgetsShown,
      r.driven.memory.widgetsHidden,
      r.peer?.fourWindows,
      r.peer?.widgetsShown,
    ].flatMap((reading) => reading?.outside ?? []),
  );
  const names = [...new Set(outside.flat().map((p) => p.split(" ")[0]!))].sort();
  return { runs: runs.length, flagged: outside.filter((o) => o.length > 0).length, names };
}
