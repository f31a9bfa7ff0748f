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

/**
 * One bound of a goal: the ratio to the floor or to the peer, or the figure itself, at most
 * `atMost` (below it when `strict`).
 */
export interface Bound {
  of: "floor" | "peer" | "figure";
  atMost: number;
  strict?: boolean;
}

export interface Row {
  id: string;
  label: string;
  digits: number;
  /** Every bound must hold. */
  goal?: readonly Bound[];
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
    goal: [
      { of: "floor", atMost: 1.3 },
      { of: "peer", atMost: 0.5 },
    ],
    pick: memory(widgetsShown, "pssMiB"),
  },
  {
    id: "widgetsShownUss",
    label: "memory: 4 windows + 3 widgets shown, USS",
    digits: 1,
    goal: [{ of: "floor", atMost: 1.5 }],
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
    goal: [{ of: "floor", atMost: 1.5 }],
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
    goal: [{ of: "figure", atMost: 50, strict: true }],
    pick: (r) => ({ korvane: r.handover.handoverMs }),
  },
  {
    id: "channelP50",
    label: "channel round trip p50 (ms)",
    digits: 3,
    goal: [{ of: "floor", atMost: 1.1 }],
    pick: (r) => ({ korvane: r.driven.channel.p50Ms, floor: r.floor.channel.p50Ms }),
  },
  {
    id: "channelP99",
    label: "channel round trip p99 (ms)",
    digits: 3,
    goal: [{ of: "floor", atMost: 1.5 }],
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
    goal: [{ of: "figure", atMost: 16 }],
    pick: (r) => ({ korvane: r.driven.fanout.elevenWindowsMs }),
  },
];

export type Summary = Record<string, RowSummary>;

export function goalText(goal: readonly Bound[]): string {
  return goal
    .map((b) => (b.of === "figure" ? `${b.strict ? "<" : "≤"} ${b.atMost}` : `≤ ${b.atMost}× ${b.of}`))
    .join(", ");
}

/** Whether the row's medians meet every bound; null when a side the goal needs did not run. */
export function goalMet(goal: readonly Bound[], s: RowSummary): boolean | null {
  let met = true;
  for (const b of goal) {
    const value = b.of === "figure" ? s.korvane : b.of === "floor" ? s.perFloor : s.perPeer;
    if (value === null) return null;
    met &&= b.strict ? value < b.atMost : value <= b.atMost;
  }
  return met;
}

/** What the machine was doing: the 1-minute load average at the start and the end of the bench. */
export interface Conditions {
  loadStart: number;
  loadEnd: number;
  skew: Skew;
}

/** A goal is judged only on a quiet machine (load below 1) with no other engine skewing PSS. */
export const quietLoad = 1;

/** Why the goals are not judged in these conditions, or null when they are. */
export function notJudgedBecause(c: Conditions): string | null {
  const reasons = [];
  const peak = Math.max(c.loadStart, c.loadEnd);
  if (peak > quietLoad) reasons.push(`the load average was above ${quietLoad} (${peak.toFixed(2)})`);
  if (c.skew.flagged > 0) reasons.push("the skew check saw engine processes outside the measured trees");
  return reasons.length > 0 ? reasons.join(" and ") : null;
}

export function summarise(runs: readonly Run[]): Summary {
  return Object.fromEntries(rows.map((row) => [row.id, summariseRow(runs.map(row.pick))]));
}

export interface Skew {
  runs: number;
  flagged: number;
  names: string[];
}

/** Per run, the engine processes that ran outside the measured trees while memory was read. */
export function skew(runs: readonly Run[]): Skew {
  const outside = runs.map((r) =>
    [
      r.driven.memory.fourWindows,
      r.driven.memory.widgetsShown,
      r.driven.memory.widgetsHidden,
      r.peer?.fourWindows,
      r.peer?.widgetsShown,
      r.floor.fourViews,
      r.floor.sevenViews,
    ].flatMap((reading) => reading?.outside ?? []),
  );
  const names = [...new Set(outside.flat().map((p) => p.split(" ")[0]!))].sort();
  return { runs: runs.length, flagged: outside.filter((o) => o.length > 0).length, names };
}
