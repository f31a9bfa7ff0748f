// Programs the flows run: short commands to their end, and the ports and lives
// of the long-running ones, read from /proc.
import { execFile } from "node:child_process";
import fs from "node:fs";
import { eventually, sleep } from "./wait";

export interface RunOptions {
  input?: string;
  env?: NodeJS.ProcessEnv;
  timeout?: number;
}

/** Runs a program to its end; rejects with its standard error when it fails. */
export function run(program: string, args: string[], { input, env, timeout = 10_000 }: RunOptions = {}): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = execFile(program, args, { env: env ?? process.env, timeout }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${program} ${args.join(" ")}: ${stderr.trim() || err.message}`));
      else resolve(stdout);
    });
    // A program may end without reading its input.
    child.stdin?.on("error", () => undefined);
    child.stdin?.end(input);
  });
}

export function isAlive(pid: number): boolean {
  try {
    // A zombie has no command line: it is gone for our purposes.
    return fs.readFileSync(`/proc/${pid}/cmdline`).length > 0;
  } catch {
    return false;
  }
}

/** SIGTERM, then SIGKILL if it is still there after `grace` ms; waits until it is gone. */
export async function stopProcess(pid: number, grace = 5_000): Promise<void> {
  if (!isAlive(pid)) return;
  try {
    process.kill(pid, "SIGTERM");
  } catch {
    return;
  }
  const deadline = Date.now() + grace;
  while (isAlive(pid) && Date.now() < deadline) await sleep(50);
  if (isAlive(pid)) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      return;
    }
    await eventually(`process ${pid} to end`, () => !isAlive(pid), { timeout: 5_000 });
  }
}

/** The TCP port a process listens on, from its socket inodes and /proc/net/tcp. */
export function listeningPort(pid: number): number | null {
  const inodes = new Set<string>();
  for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
    try {
      const match = /^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`));
      if (match) inodes.add(match[1]!);
    } catch {
      // Closed meanwhile.
    }
  }
  const rows = fs.readFileSync(`/proc/${pid}/net/tcp`, "utf8").trim().split("\n").slice(1);
  for (const row of rows) {
    const fields = row.trim().split(/\s+/);
    const [local, state, inode] = [fields[1], fields[3], fields[9]];
    if (state === "0A" && inode && inodes.has(inode) && local) return parseInt(local.split(":")[1]!, 16);
  }
  return null;
}
