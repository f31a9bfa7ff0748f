// Processor time of a process tree, read from /proc: user and system time of every process
// alive at the reading. Unlike a share of the wall clock, the seconds a program spends do not
// grow much when other programs load the machine.
import { readFileSync } from "node:fs";
import { executableName, processTree } from "../../tests/support/processes";

/** Clock ticks per second of /proc's times (USER_HZ, 100 on Linux). */
const ticksPerSecond = 100;

/** User plus system seconds of one process from its stat text, or 0 for an empty text. */
export function statCpuSeconds(stat: string): number {
  // The command name may hold spaces and parentheses: the fields follow its last ")".
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  // utime and stime are the 14th and 15th fields; state (the 3rd) is the first after the name.
  const utime = Number(fields[11]);
  const stime = Number(fields[12]);
  return Number.isFinite(utime) && Number.isFinite(stime) ? (utime + stime) / ticksPerSecond : 0;
}

export interface ProcessCpu {
  pid: number;
  name: string;
  seconds: number;
}

/** The processor seconds of `root`'s tree so far, by process; `skip` leaves out helpers by executable name. */
export function treeCpu(root: number, skip: readonly string[] = []): ProcessCpu[] {
  return processTree(root)
    .map((pid) => {
      let stat = "";
      try {
        stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      } catch {
        // gone meanwhile
      }
      return { pid, name: executableName(pid), seconds: statCpuSeconds(stat) };
    })
    .filter((p) => p.name !== "" && !skip.includes(p.name));
}

/** What each kind of process (by executable name) spent between two readings, in seconds. */
export function cpuSpent(
  before: readonly ProcessCpu[],
  after: readonly ProcessCpu[],
): Record<string, number> {
  const start = new Map(before.map((p) => [p.pid, p.seconds]));
  const spent: Record<string, number> = {};
  for (const p of after) spent[p.name] = (spent[p.name] ?? 0) + p.seconds - (start.get(p.pid) ?? 0);
  return spent;
}
