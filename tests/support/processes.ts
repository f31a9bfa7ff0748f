// Programs the flows and the bench run: short commands to their end, and the
// trees, ports and lives of the long-running ones, read from /proc.
import { execFile } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { eventually, sleep } from "./wait";

export interface RunOptions {
  input?: string;
  env?: NodeJS.ProcessEnv;
  timeout?: number;
  /** The folder it runs in (this process's when absent). */
  cwd?: string;
}

/** Runs a program to its end; rejects with its standard error when it fails. */
export function run(
  program: string,
  args: string[],
  { input, env, timeout = 10_000, cwd }: RunOptions = {},
): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = execFile(
      program,
      args,
      { env: env ?? process.env, timeout, cwd },
      (err, stdout, stderr) => {
        if (err) reject(new Error(`${program} ${args.join(" ")}: ${stderr.trim() || err.message}`));
        else resolve(stdout);
      },
    );
    // A program may end without reading its input.
    child.stdin?.on("error", () => undefined);
    child.stdin?.end(input);
  });
}

/** A file of /proc, or "" once the process is gone. */
function procFile(file: string): string {
  try {
    return fs.readFileSync(file, "utf8");
  } catch {
    return "";
  }
}

/** A process's fields of /proc/<pid>/stat after its command name, or [] once it is gone. */
function statFields(pid: number): string[] {
  const stat = procFile(`/proc/${pid}/stat`);
  // The command name may hold spaces and parentheses: the fields follow its last ")".
  return stat ? stat.slice(stat.lastIndexOf(")") + 2).split(" ") : [];
}

export function isAlive(pid: number): boolean {
  // By its state, not its command line: that also reads empty while a process is
  // between two programs (in exec). A zombie is gone for our purposes.
  const state = statFields(pid)[0];
  return state !== undefined && state !== "Z" && state !== "X";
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

/**
 * Waits until every process of `pids` is gone; rejects naming `what` when some are still
 * there after `timeout` ms.
 */
export async function awaitGone(pids: readonly number[], what: string, timeout = 30_000): Promise<void> {
  await eventually(what, () => pids.every((pid) => !isAlive(pid)), { timeout, interval: 20 });
}

/**
 * Stops a program, `tree` being it (first) and its descendants as they were while it ran:
 * SIGTERM, SIGKILL after `grace` ms, and then waits for the descendants too. A program's
 * helpers outlive it a moment (WebKit's network process writes the pages' local storage
 * once the program has ended), and a next start in the same home must not begin before
 * they are done. A helper still there after `grace` gets SIGKILL.
 */
export async function stopTree(tree: readonly number[], grace = 5_000): Promise<void> {
  const [root, ...helpers] = tree;
  if (root === undefined) return;
  await stopProcess(root, grace);
  try {
    await awaitGone(helpers, `the helpers of process ${root} to end`, grace);
  } catch {
    for (const left of helpers.filter(isAlive)) await stopProcess(left, 0);
  }
}

function parentOf(pid: number): number | null {
  const parent = Number(statFields(pid)[1]);
  return Number.isInteger(parent) ? parent : null;
}

/** `root` and all its descendants that are alive now. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of fs.readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid)) continue;
    const parent = parentOf(pid);
    if (parent !== null) children.set(parent, [...(children.get(parent) ?? []), pid]);
  }
  const tree: number[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop()!;
    if (!procFile(`/proc/${pid}/stat`)) continue;
    tree.push(pid);
    pending.push(...(children.get(pid) ?? []));
  }
  return tree;
}

/** A process's command name (the kernel keeps its first 15 characters), or "" once it is gone. */
export function commandName(pid: number): string {
  return procFile(`/proc/${pid}/comm`).trim();
}

/** The live children of `parent` whose command name starts with `command`. */
export function childrenNamed(parent: number, command: string): number[] {
  const found: number[] = [];
  for (const entry of fs.readdirSync("/proc")) {
    const pid = Number(entry);
    if (
      Number.isInteger(pid) &&
      parentOf(pid) === parent &&
      isAlive(pid) &&
      commandName(pid).startsWith(command)
    )
      found.push(pid);
  }
  return found;
}

/**
 * Kills (SIGKILL) the first child of `parent` named `command` that is not one of `known`,
 * as soon as it appears: each look through /proc takes a few milliseconds. Resolves with
 * its pid, or null when none came within `timeout` ms.
 */
export async function killAtBirth(
  parent: number,
  command: string,
  known: readonly number[],
  timeout = 10_000,
): Promise<number | null> {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    const born = childrenNamed(parent, command).find((pid) => !known.includes(pid));
    if (born !== undefined) {
      process.kill(born, "SIGKILL");
      return born;
    }
    await new Promise((resolve) => setImmediate(resolve));
  }
  return null;
}

/** The file name of the program a process runs, or "" once it is gone. */
export function executableName(pid: number): string {
  try {
    return path.basename(fs.readlinkSync(`/proc/${pid}/exe`));
  } catch {
    return "";
  }
}

/** The TCP port a process listens on (servers started with port 0), from its socket inodes and /proc/net/tcp. */
export function listeningPort(pid: number): number | null {
  let fds: string[];
  try {
    fds = fs.readdirSync(`/proc/${pid}/fd`);
  } catch {
    return null; // gone, or not started yet
  }
  const inodes = new Set<string>();
  for (const fd of fds) {
    try {
      const match = /^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`));
      if (match) inodes.add(match[1]!);
    } catch {
      // Closed meanwhile.
    }
  }
  for (const row of procFile(`/proc/${pid}/net/tcp`).trim().split("\n").slice(1)) {
    const fields = row.trim().split(/\s+/);
    const [local, state, inode] = [fields[1], fields[3], fields[9]];
    if (state === "0A" && inode && inodes.has(inode) && local) return parseInt(local.split(":")[1]!, 16);
  }
  return null;
}

/**
 * A variable of the environment a process's program was started with (what it changed
 * since is not seen), or undefined when it had none or is gone.
 */
export function startEnvironment(pid: number, name: string): string | undefined {
  return procFile(`/proc/${pid}/environ`)
    .split("\0")
    .find((v) => v.startsWith(`${name}=`))
    ?.slice(name.length + 1);
}

/** Processes (pid and program) whose HOME is `root` or below it: what tests started in their private homes. */
export function processesWithHomeIn(root: string): { pid: number; name: string }[] {
  const found: { pid: number; name: string }[] = [];
  for (const entry of fs.readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || pid === process.pid || !isAlive(pid)) continue;
    const home = startEnvironment(pid, "HOME");
    if (home !== undefined && (home === root || home.startsWith(`${root}/`)))
      found.push({ pid, name: executableName(pid) });
  }
  return found;
}
