// Memory: PSS and USS of the program's whole process tree (the program and every WebKit
// process), and the engine processes outside it that would skew the PSS.
import { sleep } from "../tests/support/wait";
import type { DrivenKorvane } from "./lib/korvane";
import { outsideEngineProcesses, type TreeMemory } from "./lib/memory";

/** The widgets the onboarding offers: the three a new user is most likely to have. */
export const benchWidgets = ["today", "focus", "capture"] as const;

export interface Reading {
  pssMiB: number;
  ussMiB: number;
  /** Engine processes that ran outside the measured tree at the time ("name pid"). */
  outside: string[];
}

/** One reading of a tree, with what else ran beside it. */
export function reading(tree: TreeMemory): Reading {
  return {
    pssMiB: tree.pssMiB,
    ussMiB: tree.ussMiB,
    outside: outsideEngineProcesses(new Set(tree.processes.map((p) => p.pid))),
  };
}

/** The tree's memory once the pages had `settleMs` to finish their start-up work. */
export async function settledMemory(k: DrivenKorvane, settleMs: number): Promise<Reading> {
  await sleep(settleMs);
  return reading(k.memory());
}

export function webProcessCount(k: DrivenKorvane): number {
  return k.memory().processes.filter((p) => p.name === "WebKitWebProcess").length;
}
