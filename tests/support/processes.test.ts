import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { isAlive, processTree, processesWithHomeIn, stopTree } from "./processes";
import { eventually } from "./wait";

// Real processes: a loaded machine may take seconds to start and end them.
vi.setConfig({ testTimeout: 30_000 });

let dir: string;
beforeEach(() => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "processes-test-"));
});
afterEach(() => fs.rmSync(dir, { recursive: true, force: true }));

/** A program (a shell) with a helper shell that runs `helper`; resolves once `count` processes of it run. */
async function programWithHelper(helper: string, env: NodeJS.ProcessEnv = process.env, count = 2) {
  const child = spawn("sh", ["-c", `sh -c '${helper}; true' & wait`], { env, stdio: "ignore" });
  const ended = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const tree = await eventually("the helper", () => {
    const t = processTree(child.pid!);
    return t.length >= count && t;
  });
  return { tree, ended };
}

describe("stopTree", () => {
  it("resolves only once a helper that outlives the program has finished its work", async () => {
    // Like WebKit's network process, which writes local storage after the program ended.
    const done = path.join(dir, "written");
    // Three processes: the helper's loop has begun (its first sleep), so it watches the
    // program and not whoever adopts it when the program is gone before the helper starts.
    const { tree, ended } = await programWithHelper(
      `while kill -0 $PPID 2>/dev/null; do sleep 0.05; done; sleep 0.3; echo yes > ${done}`,
      process.env,
      3,
    );
    await stopTree(tree, 5_000);
    expect(fs.readFileSync(done, "utf8")).toBe("yes\n");
    await ended;
  });

  it("kills a helper still there after the grace time", async () => {
    const { tree, ended } = await programWithHelper("trap '' TERM; sleep 60", process.env, 3);
    await stopTree(tree, 300);
    expect(tree.filter(isAlive)).toEqual([]);
    await ended;
  });
});

it("processesWithHomeIn finds what runs with its HOME below the folder, and nothing once it ended", async () => {
  const home = path.join(dir, "user-1");
  const { tree, ended } = await programWithHelper("sleep 60", { ...process.env, HOME: home }, 3);
  expect(
    processesWithHomeIn(dir)
      .map((p) => p.pid)
      .sort(),
  ).toEqual([...tree].sort());
  expect(processesWithHomeIn(path.join(dir, "user"))).toEqual([]);
  await stopTree(tree, 300);
  await ended;
  expect(processesWithHomeIn(dir)).toEqual([]);
});
