// Memory: total PSS of the program's whole process tree (the program and every WebKit process).
import { sleep } from "../tests/support/wait";
import type { DrivenKorvane } from "./lib/korvane";

/** The widgets the onboarding offers: the three a new user is most likely to have. */
export const benchWidgets = ["today", "focus", "capture"] as const;

/** The tree's PSS in MiB once the pages had `settleMs` to finish their start-up work. */
export async function settledMemory(k: DrivenKorvane, settleMs: number): Promise<number> {
  await sleep(settleMs);
  return k.memory().totalMiB;
}

export function webProcessCount(k: DrivenKorvane): number {
  return k.memory().processes.filter((p) => p.name === "WebKitWebProcess").length;
}
