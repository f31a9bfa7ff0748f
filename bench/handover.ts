// Second launch: from exec of a second instance until it has handed over and ended, the first one running.
import { spawnSync } from "node:child_process";
import { korvaneBinary } from "../tests/support/build";
import { PlainKorvane } from "./lib/korvane";
import { median } from "./lib/stats";

export interface HandoverResult {
  /** Exec of the plain (not automated) program until the hub page said it started. */
  plainHubReadyMs: number;
  handoverMs: number;
  /** The same spawn-and-wait of /bin/true: what the bench itself adds to each hand-over. */
  spawnBaselineMs: number;
}

function timedRun(command: string, env: NodeJS.ProcessEnv): number {
  const start = process.hrtime.bigint();
  const done = spawnSync(command, [], { env, stdio: "ignore", timeout: 20_000 });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (done.status !== 0) throw new Error(`${command} ended with ${done.status ?? done.signal}`);
  return ms;
}

export async function measureHandover(env: NodeJS.ProcessEnv, launches: number): Promise<HandoverResult> {
  const first = await PlainKorvane.launch(env);
  try {
    const plainHubReadyMs = (await first.hubReady()) - first.execAt;
    const handovers: number[] = [];
    const baselines: number[] = [];
    for (let i = 0; i < launches; i++) {
      handovers.push(timedRun(korvaneBinary, env));
      baselines.push(timedRun("/bin/true", env));
    }
    return { plainHubReadyMs, handoverMs: median(handovers), spawnBaselineMs: median(baselines) };
  } finally {
    await first.stop();
  }
}
