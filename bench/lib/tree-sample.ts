// One look at every process of a tree, for a long run: memory (USS, PSS, and the private
// memory by kind of mapping), open file descriptors and CPU time, read from /proc.
import { readdirSync, readFileSync } from "node:fs";
import { executableName, processTree } from "../../tests/support/processes";
import { processMemory } from "./memory";

/** Clock ticks per second of /proc/PID/stat's CPU times (USER_HZ, 100 on Linux). */
const ticksPerSecond = 100;

export interface ProcessSample {
  pid: number;
  name: string;
  ussMiB: number;
  pssMiB: number;
  fds: number;
  /** User and system CPU time so far, in seconds. */
  cpuSeconds: number;
  /** Private memory (MiB) by kind of mapping: where a growth lives. */
  privateByKind: Record<MappingKind, number>;
}

/**
 * `heap`: the C heap (brk); `anonymous`: anonymous mappings (the JavaScript heap, large
 * allocations, WebKit's own allocator); `shared-memory`: memfd and /dev/shm (pictures of
 * the windows handed to the UI process); `file`: mapped files (libraries, caches); `other`:
 * stacks and the rest.
 */
export type MappingKind = "heap" | "anonymous" | "shared-memory" | "file" | "other";

const mappingKinds: readonly MappingKind[] = ["heap", "anonymous", "shared-memory", "file", "other"];

function kindOf(path: string): MappingKind {
  if (path === "[heap]") return "heap";
  if (path === "") return "anonymous";
  if (path.startsWith("/memfd:") || path.startsWith("/dev/shm/") || path.startsWith("/SYSV"))
    return "shared-memory";
  if (path.startsWith("/")) return "file";
  return "other";
}

const header = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/;

/** Private_Clean + Private_Dirty by kind of mapping, in MiB, from an smaps text. */
export function privateByKind(smaps: string): Record<MappingKind, number> {
  const out = Object.fromEntries(mappingKinds.map((k) => [k, 0])) as Record<MappingKind, number>;
  let kind: MappingKind = "other";
  for (const line of smaps.split("\n")) {
    const mapping = header.exec(line);
    if (mapping) {
      kind = kindOf(mapping[1]!.replace(/ \(deleted\)$/, ""));
      continue;
    }
    const field = /^Private_(?:Clean|Dirty):\s+(\d+) kB/.exec(line);
    if (field) out[kind] += Number(field[1]) / 1024;
  }
  return out;
}

function read(file: string): string {
  try {
    return readFileSync(file, "utf8");
  } catch {
    return ""; // gone meanwhile
  }
}

/** utime + stime of a /proc/PID/stat text, in seconds. */
export function cpuSecondsOf(stat: string): number {
  // The command name may hold spaces and parentheses: the fields follow its last ")".
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  // Fields 14 and 15 of stat; the slice starts at field 3.
  return (Number(fields[11] ?? 0) + Number(fields[12] ?? 0)) / ticksPerSecond;
}

function fdCount(pid: number): number {
  try {
    return readdirSync(`/proc/${pid}/fd`).length;
  } catch {
    return 0;
  }
}

export function sampleProcess(pid: number): ProcessSample {
  const { ussMiB, pssMiB } = processMemory(pid);
  return {
    pid,
    // A binary rebuilt while the program runs reads "korvane-shell (deleted)".
    name: executableName(pid).replace(/ \(deleted\)$/, ""),
    ussMiB,
    pssMiB,
    fds: fdCount(pid),
    cpuSeconds: cpuSecondsOf(read(`/proc/${pid}/stat`)),
    privateByKind: privateByKind(read(`/proc/${pid}/smaps`)),
  };
}

/** Every process of `root`'s tree but the bench's own helpers (by executable name). */
export function sampleTree(root: number, skip: readonly string[] = []): ProcessSample[] {
  return processTree(root)
    .filter((pid) => !skip.includes(executableName(pid)))
    .map(sampleProcess);
}
