// A running focus with the default widgets, as a user has it most of the day: signed in, the
// main window closed, the now/next strip counting down. What the program's whole tree spends
// of the processor over a minute, and its memory then; and, before the focus starts, over an
// idle minute of the same start.
import { loadavg } from "node:os";
import { StandIn } from "../tests/e2e/harness/stand-in";
import { seedSignedIn } from "../tests/support/signed-in";
import { eventually, sleep } from "../tests/support/wait";
import { cpuSpent, treeCpu } from "./lib/cpu";
import { DrivenKorvane, freshUser } from "./lib/korvane";
import { type Reading, settledMemory } from "./memory";

export interface CpuCount {
  /** How long the processor time was counted. */
  seconds: number;
  /** Processor seconds of the whole tree in that time, per minute (100 % of one core is 60). */
  cpuSecondsPerMinute: number;
  /** The same per kind of process, in seconds over the count. */
  byProcess: Record<string, number>;
  /** The 1-minute load average when the count began and when it ended. */
  load: [number, number];
}

/** The running focus's count, its memory, and the idle minute before it. */
export interface FocusResult extends CpuCount {
  memory: Reading;
  idle: CpuCount;
}

/** What the tree of `pid` spends of the processor over `countMs`. */
async function countCpu(pid: number, countMs: number): Promise<CpuCount> {
  const loadStart = loadavg()[0]!;
  const before = treeCpu(pid, ["bash"]);
  await sleep(countMs);
  const byProcess = cpuSpent(before, treeCpu(pid, ["bash"]));
  const loadEnd = loadavg()[0]!;
  const total = Object.values(byProcess).reduce((sum, seconds) => sum + seconds, 0);
  return {
    seconds: countMs / 1000,
    cpuSecondsPerMinute: (total * 60_000) / countMs,
    byProcess,
    load: [loadStart, loadEnd],
  };
}

export async function measureFocus(root: string, countMs: number, settleMs: number): Promise<FocusResult> {
  const url = process.env.KORVANE_DEVSERVER_URL;
  if (!url) throw new Error("focus bench: no stand-in server (run inside scripts/test-session)");
  const standIn = new StandIn(url);
  const user = await standIn.signUp("Focus bench");
  const task = await standIn.createTask(user, "Write the quarterly report", { estimateMin: 25 });
  // A new user on this computer: the default widgets.
  const env = { ...freshUser(root), KORVANE_CONSOLE: "1" };

  const first = await DrivenKorvane.launch(env);
  try {
    await seedSignedIn(first, { token: user.token, deviceId: user.deviceId, serverUrl: url });
  } finally {
    await first.stop();
  }

  const k = await DrivenKorvane.launch(env);
  try {
    await eventually(
      "the hub to sign in",
      async () => (await k.hubCall<{ paired: boolean }>("getState")).paired,
      { timeout: 20_000 },
    );
    // Signed in and connected, the default widgets up, nobody at the pages.
    await eventually(
      "the live connection",
      async () => (await k.hubCall<{ live: { connected: boolean } }>("getState")).live.connected,
      { timeout: 20_000 },
    );
    await sleep(settleMs);
    const idle = await countCpu(k.pid, countMs);
    await standIn.request(user, "POST", "/focus", { taskId: task.id, minutes: 25 });
    await eventually(
      "the strip's countdown",
      async () => {
        await k.switchTo("widget");
        return k.execute<boolean>("return document.querySelector('.strip-countdown') !== null;");
      },
      { timeout: 20_000 },
    );
    const memory = await settledMemory(k, settleMs);
    return { ...(await countCpu(k.pid, countMs)), memory, idle };
  } finally {
    await k.invoke("token_delete").catch(() => undefined);
    await k.stop();
  }
}
