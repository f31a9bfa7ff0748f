// `make bench`: every measurement, several runs, one Markdown table and the results as JSON.
// `--quick` runs each measurement once with small counts, so that `make test` keeps the
// scripts working; it times nothing worth reading and writes no results.
//
// Runs inside scripts/test-session (a private Xvfb desktop, D-Bus and keyring).
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { measureChannel, type ChannelResult } from "./channel";
import { haveChromium, measurePeer, type PeerResult } from "./chromium-peer";
import { measureFanout } from "./fanout";
import { measureHandover, type HandoverResult } from "./handover";
import { repoRoot } from "../tests/support/build";
import { configuredLabels } from "../tests/support/driven-program";
import { DrivenKorvane, freshUser, showWidgets, waitLoaded, widgetKinds, widgetLabel } from "./lib/korvane";
import { median } from "./lib/stats";
import { benchWidgets, settledMemory, webProcessCount } from "./memory";
import { measureSize } from "./size";
import { measureStartup, type StartupResult } from "./startup";
import { renderTable } from "./table";
import { measureTasksView } from "./tasks-view";

const { values: options } = parseArgs({
  options: {
    quick: { type: "boolean", default: false },
    runs: { type: "string" },
    out: { type: "string" },
  },
});
const quick = options.quick!;
const plan = {
  runs: Number(options.runs ?? (quick ? 1 : 5)),
  calls: quick ? 200 : 10_000,
  broadcasts: quick ? 2 : 10,
  settleMs: quick ? 300 : 3000,
  secondLaunches: quick ? 2 : 10,
  openTasks: quick ? 20 : 500,
  tasksViewRepeats: quick ? 1 : 5,
};
const root = mkdtempSync(join(process.env.KORVANE_TEST_ROOT ?? tmpdir(), "bench-"));
const log = (text: string) => process.stderr.write(`bench: ${text}\n`);

export interface DrivenRun {
  startup: StartupResult;
  memory: { fourWindowsMiB: number; widgetsShownMiB: number; widgetsHiddenMiB: number; webProcesses: number };
  channel: ChannelResult;
  fanout: { fourWindowsMs: number; elevenWindowsMs: number };
}

// A user whose stored widget choice is "none", so that a start shows the four configured windows only.
async function userWithoutWidgets(): Promise<NodeJS.ProcessEnv> {
  const env = { ...freshUser(root), KORVANE_CONSOLE: "1" };
  const k = await DrivenKorvane.launch(env);
  try {
    await waitLoaded(k, configuredLabels);
    await showWidgets(k, []);
  } finally {
    await k.stop();
  }
  return env;
}

async function drivenRun(env: NodeJS.ProcessEnv): Promise<DrivenRun> {
  const k = await DrivenKorvane.launch(env);
  try {
    const startup = await measureStartup(k);
    for (const kind of widgetKinds) {
      if (await k.invoke("window.exists", { label: widgetLabel(kind) }))
        throw new Error("the stored widget choice was lost");
    }
    const fourWindowsMiB = await settledMemory(k, plan.settleMs);
    const fourWindowsMs = await measureFanout(k, configuredLabels, plan.broadcasts);

    const widgets = await showWidgets(k, benchWidgets);
    const widgetsShownMiB = await settledMemory(k, plan.settleMs);
    const webProcesses = webProcessCount(k);
    for (const label of widgets) await k.invoke("window.hide", { label });
    const widgetsHiddenMiB = await settledMemory(k, plan.settleMs);

    const channel = await measureChannel(k, plan.calls);

    const all = await showWidgets(k, widgetKinds);
    const elevenWindowsMs = await measureFanout(k, [...configuredLabels, ...all], plan.broadcasts);
    // The choice is stored: the next run starts with no widget again.
    await showWidgets(k, []);
    return {
      startup,
      memory: { fourWindowsMiB, widgetsShownMiB, widgetsHiddenMiB, webProcesses },
      channel,
      fanout: { fourWindowsMs, elevenWindowsMs },
    };
  } catch (err) {
    log(`the program's errors:\n${k.stderr().split("\n").slice(-20).join("\n")}`);
    throw err;
  } finally {
    await k.stop();
  }
}

interface Run {
  driven: DrivenRun;
  handover: HandoverResult;
  peer: PeerResult | null;
}

async function main(): Promise<void> {
  const peer = haveChromium();
  if (!peer) log("Chromium is not installed (/usr/bin/chromium): the peer is skipped");
  const loadBefore = loadavg();
  const env = await userWithoutWidgets();
  const runs: Run[] = [];
  for (let i = 0; i < plan.runs; i++) {
    log(`run ${i + 1} of ${plan.runs}`);
    const driven = await drivenRun(env);
    const handover = await measureHandover(env, plan.secondLaunches);
    const peerResult = peer ? await measurePeer(root, plan.settleMs) : null;
    runs.push({ driven, handover, peer: peerResult });
  }
  // Last: it signs a user in for its own starts.
  log(`tasks view with ${plan.openTasks} open tasks`);
  const tasksView = await measureTasksView(root, plan.openTasks, plan.tasksViewRepeats);
  const size = measureSize(root);
  const summary = summarise(runs);
  const table = renderTable(summary, size, tasksView, {
    runs: plan.runs,
    calls: plan.calls,
    broadcasts: plan.broadcasts,
    tasksViewRepeats: plan.tasksViewRepeats,
  });
  process.stdout.write(`${table}\n`);

  if (quick) return;
  const out = options.out ?? join(repoRoot, "bench", "results");
  mkdirSync(out, { recursive: true });
  const results = {
    date: new Date().toISOString(),
    machine: { cpus: cpus().length, model: cpus()[0]?.model, loadBefore, loadAfter: loadavg() },
    plan,
    summary,
    size,
    tasksView,
    runs,
  };
  writeFileSync(join(out, "latest.json"), `${JSON.stringify(results, null, 2)}\n`);
  writeFileSync(join(out, "latest.md"), `${table}\n`);
  log(`results in ${out}`);
}

export type Summary = ReturnType<typeof summarise>;

function summarise(runs: Run[]) {
  const of = (pick: (run: Run) => number | undefined) => {
    const values = runs.map(pick).filter((v): v is number => v !== undefined);
    return values.length > 0 ? median(values) : null;
  };
  return {
    memory: {
      fourWindowsMiB: of((r) => r.driven.memory.fourWindowsMiB),
      widgetsShownMiB: of((r) => r.driven.memory.widgetsShownMiB),
      widgetsHiddenMiB: of((r) => r.driven.memory.widgetsHiddenMiB),
      webProcesses: of((r) => r.driven.memory.webProcesses),
      peerFourWindowsMiB: of((r) => r.peer?.fourWindowsMiB),
      peerWidgetsMiB: of((r) => r.peer?.widgetsShownMiB),
      peerProcesses: of((r) => r.peer?.processes),
      // Ratios within each run, then their median.
      fourWindowsRatio: of((r) =>
        r.peer ? r.driven.memory.fourWindowsMiB / r.peer.fourWindowsMiB : undefined,
      ),
      widgetsShownRatio: of((r) =>
        r.peer ? r.driven.memory.widgetsShownMiB / r.peer.widgetsShownMiB : undefined,
      ),
      widgetsHiddenRatio: of((r) =>
        r.peer ? r.driven.memory.widgetsHiddenMiB / r.peer.widgetsShownMiB : undefined,
      ),
    },
    startup: {
      hubReadyMs: of((r) => r.driven.startup.hubReadyMs),
      allLoadedMs: of((r) => r.driven.startup.allLoadedMs),
      plainHubReadyMs: of((r) => r.handover.plainHubReadyMs),
    },
    handover: {
      handoverMs: of((r) => r.handover.handoverMs),
      spawnBaselineMs: of((r) => r.handover.spawnBaselineMs),
    },
    channel: {
      p50Ms: of((r) => r.driven.channel.p50Ms),
      p99Ms: of((r) => r.driven.channel.p99Ms),
      meanMs: of((r) => r.driven.channel.meanMs),
    },
    fanout: {
      fourWindowsMs: of((r) => r.driven.fanout.fourWindowsMs),
      elevenWindowsMs: of((r) => r.driven.fanout.elevenWindowsMs),
    },
  };
}

main().then(
  () => process.exit(0),
  (err: unknown) => {
    log(`failed: ${err instanceof Error ? (err.stack ?? err.message) : String(err)}`);
    process.exit(1);
  },
);
