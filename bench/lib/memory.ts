// Memory of a process tree, read from /proc: proportional (PSS: shared pages split among every
// process that maps them, so it moves with whatever else runs) and private (USS: pages only this
// process maps, which others cannot change).
import { readdirSync, readFileSync } from "node:fs";
import { executableName, processTree } from "../../tests/support/processes";

export interface ProcessMemory {
  pid: number;
  name: string;
  pssMiB: number;
  ussMiB: number;
}

/** PSS and USS from a smaps_rollup text, in KiB. */
export function rollupKiB(rollup: string): { pss: number; uss: number } {
  const field = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(rollup)?.[1] ?? 0);
  return { pss: field("Pss"), uss: field("Private_Clean") + field("Private_Dirty") };
}

/** One process's memory (0 once it is gone). */
export function processMemory(pid: number): ProcessMemory {
  let rollup = "";
  try {
    rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  } catch {
    // gone meanwhile
  }
  const { pss, uss } = rollupKiB(rollup);
  return { pid, name: executableName(pid), pssMiB: pss / 1024, ussMiB: uss / 1024 };
}

export interface TreeMemory {
  pssMiB: number;
  ussMiB: number;
  processes: ProcessMemory[];
}

/** The sums over `root`'s tree; `skip` leaves out helpers of the bench itself (by executable name). */
export function treeMemory(root: number, skip: readonly string[] = []): TreeMemory {
  const processes = processTree(root)
    .map(processMemory)
    .filter((p) => !skip.includes(p.name));
  return {
    pssMiB: processes.reduce((sum, p) => sum + p.pssMiB, 0),
    ussMiB: processes.reduce((sum, p) => sum + p.ussMiB, 0),
    processes,
  };
}

/**
 * Executables that map the engines' libraries: another one running shares their pages with the
 * measured programs and so lowers the PSS the bench reads.
 */
const engineProcess = /^(WebKit\w*Process|korvane-shell|engine-floor|chromium|chrome)$/;

/** Engine processes on the machine outside the measured trees ("name pid"). */
export function outsideEngineProcesses(measured: ReadonlySet<number>): string[] {
  const out: string[] = [];
  for (const entry of readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || measured.has(pid)) continue;
    const name = executableName(pid);
    if (engineProcess.test(name)) out.push(`${name} ${pid}`);
  }
  return out;
}
