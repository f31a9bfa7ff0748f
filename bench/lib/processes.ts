// Process trees and their proportional memory (PSS), read from /proc.
import { readdirSync, readFileSync, readlinkSync } from "node:fs";
import { basename } from "node:path";

function readOr(path: string, fallback: string): string {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return fallback;
  }
}

function parentOf(pid: number): number | null {
  const stat = readOr(`/proc/${pid}/stat`, "");
  // The command name may hold spaces and parentheses: the fields follow its last ")".
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const parent = Number(fields[1]);
  return Number.isInteger(parent) ? parent : null;
}

/** `root` and all its descendants that are alive now. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid)) continue;
    const parent = parentOf(pid);
    if (parent === null) continue;
    children.set(parent, [...(children.get(parent) ?? []), pid]);
  }
  const tree: number[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop()!;
    if (!readOr(`/proc/${pid}/stat`, "")) continue;
    tree.push(pid);
    pending.push(...(children.get(pid) ?? []));
  }
  return tree;
}

export function executableName(pid: number): string {
  try {
    return basename(readlinkSync(`/proc/${pid}/exe`));
  } catch {
    return "";
  }
}

/** PSS of one process in KiB (0 once it is gone). */
export function pssKiB(pid: number): number {
  const match = /^Pss:\s+(\d+) kB/m.exec(readOr(`/proc/${pid}/smaps_rollup`, ""));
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

/** The TCP port `pid` listens on, from its sockets in /proc (servers started with port 0). */
export function listeningPort(pid: number): number | null {
  const inodes = new Set<string>();
  let fds: string[] = [];
  try {
    fds = readdirSync(`/proc/${pid}/fd`);
  } catch {
    return null;
  }
  for (const fd of fds) {
    try {
      const target = readlinkSync(`/proc/${pid}/fd/${fd}`);
      if (target.startsWith("socket:[")) inodes.add(target.slice(8, -1));
    } catch {
      // closed meanwhile
    }
  }
  for (const line of readOr(`/proc/${pid}/net/tcp`, "").split("\n").slice(1)) {
    const fields = line.trim().split(/\s+/);
    if (fields[3] === "0A" && inodes.has(fields[9] ?? "")) return Number.parseInt(fields[1]!.split(":")[1]!, 16);
  }
  return null;
}
