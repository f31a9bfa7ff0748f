// A process tree's proportional memory (PSS), read from /proc.
import { readFileSync } from "node:fs";
import { executableName, processTree } from "../../tests/support/processes";

/** PSS of one process in KiB (0 once it is gone). */
export function pssKiB(pid: number): number {
  let rollup = "";
  try {
    rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  } catch {
    // gone meanwhile
  }
  const match = /^Pss:\s+(\d+) kB/m.exec(rollup);
  return match ? Number(match[1]) : 0;
}

export interface TreeMemory {
  totalMiB: number;
  processes: { pid: number; name: string; pssMiB: number }[];
}

/** The PSS sum over `root`'s tree; `skip` leaves out helpers of the bench itself (by executable name). */
export function treeMemory(root: number, skip: readonly string[] = []): TreeMemory {
  const processes = processTree(root)
    .map((pid) => ({ pid, name: executableName(pid), pssMiB: pssKiB(pid) / 1024 }))
    .filter((p) => !skip.includes(p.name));
  return { totalMiB: processes.reduce((sum, p) => sum + p.pssMiB, 0), processes };
}
