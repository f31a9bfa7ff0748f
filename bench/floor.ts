// The engine's floor in the same run: a bare WebKitGTK program with Korvane's web settings
// (native/engine_floor.cpp, built here, not shipped) with four related views of blank pages,
// three more on request, and a script message handler that replies at once.
import { type ChildProcess, spawn, spawnSync } from "node:child_process";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { buildDir, repoRoot } from "../tests/support/build";
import { processTree, stopTree } from "../tests/support/processes";
import { eventually, sleep } from "../tests/support/wait";
import { type ChannelResult, channelResult, timedCallsBody } from "./channel";
import { execTime, stopGraceMs, writeWrapper } from "./lib/korvane";
import { treeMemory } from "./lib/memory";
import { type Reading, reading } from "./memory";

const source = join(repoRoot, "bench", "native", "engine_floor.cpp");
const binary = join(buildDir, "bench", "engine-floor");
// Korvane's web settings, which the floor shares.
const settingsHeader = join(repoRoot, "native", "src", "shell", "gtk", "web_settings.hpp");

const mtime = (file: string) => {
  try {
    return statSync(file).mtimeMs;
  } catch {
    return 0;
  }
};

/** Builds the floor program when it is missing or older than its source. */
export function buildFloor(): string {
  if (mtime(binary) > Math.max(mtime(source), mtime(settingsHeader))) return binary;
  mkdirSync(join(buildDir, "bench"), { recursive: true });
  const flags = spawnSync("pkg-config", ["--cflags", "--libs", "webkit2gtk-4.1", "gtk+-3.0"], {
    encoding: "utf8",
  });
  if (flags.status !== 0) throw new Error(`pkg-config: ${flags.stderr}`);
  const compiler = process.env.CXX ?? "c++";
  const built = spawnSync(
    compiler,
    [
      "-std=c++20",
      "-O2",
      `-I${join(repoRoot, "common", "glib", "include")}`,
      `-I${join(repoRoot, "native", "src")}`,
      source,
      "-o",
      binary,
      ...flags.stdout.trim().split(/\s+/),
    ],
    { encoding: "utf8" },
  );
  if (built.status !== 0) throw new Error(`building the engine floor failed:\n${built.stderr}`);
  return binary;
}

export interface FloorResult {
  /** Exec until the four blank pages had loaded. */
  startupMs: number;
  fourViews: Reading;
  sevenViews: Reading;
  channel: ChannelResult;
}

const floorCalls = timedCallsBody(
  "window.webkit.messageHandlers.floor",
  '({ key: "", cmd: "app.name", args: {} })',
);

class FloorProgram {
  private readonly lines: string[] = [];

  private constructor(
    private readonly child: ChildProcess,
    readonly pid: number,
  ) {
    createInterface({ input: child.stdout! }).on("line", (line) => this.lines.push(line));
  }

  static async launch(
    env: NodeJS.ProcessEnv,
    home: string,
  ): Promise<{ floor: FloorProgram; execAt: number }> {
    const script = join(home, "floor-channel.js");
    writeFileSync(script, floorCalls);
    const files = writeWrapper(home, buildFloor());
    const child = spawn(files.wrapper, [script], { env, stdio: ["pipe", "pipe", "ignore"] });
    return { floor: new FloorProgram(child, child.pid!), execAt: await execTime(files) };
  }

  /** The words after `word` of the first line that starts with it and is not taken yet. */
  async line(word: string, timeout = 60_000): Promise<string> {
    const found = await eventually(
      `the engine floor to say ${word}`,
      () => {
        const index = this.lines.findIndex((l) => l.startsWith(`${word} `));
        return index < 0 ? undefined : this.lines.splice(index, 1)[0]!.slice(word.length + 1);
      },
      { timeout },
    );
    return found;
  }

  send(command: string): void {
    this.child.stdin!.write(`${command}\n`);
  }

  memory(): Reading {
    return reading(treeMemory(this.pid, ["bash"]));
  }

  /** Ends it with its web processes, and reaps it. */
  async stop(): Promise<void> {
    const tree = processTree(this.pid);
    const ended = new Promise<void>((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once("exit", () => resolve());
    });
    this.child.stdin!.end("quit\n");
    await stopTree(tree, stopGraceMs);
    await ended;
  }
}

export async function measureFloor(
  env: NodeJS.ProcessEnv,
  plan: { settleMs: number; calls: number },
): Promise<FloorResult> {
  const { floor, execAt } = await FloorProgram.launch(env, env.HOME!);
  try {
    const loadedAt = Number((await floor.line("loaded")).split(" ")[1]);
    await sleep(plan.settleMs);
    const fourViews = floor.memory();
    floor.send("widgets");
    await floor.line("loaded");
    await sleep(plan.settleMs);
    const sevenViews = floor.memory();
    floor.send(`channel ${plan.calls}`);
    const samples = JSON.parse(await floor.line("channel", 120_000)) as number[] | string;
    if (typeof samples === "string") throw new Error(`engine floor channel: ${samples}`);
    return { startupMs: loadedAt - execAt, fourViews, sevenViews, channel: channelResult(samples) };
  } finally {
    await floor.stop();
  }
}
