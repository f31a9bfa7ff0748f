// `make bench`: every measurement, several runs, one Markdown table and the results as JSON.
// `--quick` runs each measurement once with small counts, so that `make test` keeps the
// scripts working; it times nothing worth reading and writes no results.
//
// Runs inside scripts/test-session (a private Xvfb desktop, D-Bus and keyring).
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { measureChannel } from "./channel";
import { haveChromium, measurePeer } from "./chromium-peer";
import { measureFanout } from "./fanout";
import { measureFloor } from "./floor";
import { measureFocus } from "./focus";
import { measureHandover } from "./handover";
import { repoRoot } from "../tests/support/build";
import { eventually } from "../tests/support/wait";
import { configuredLabels } from "../tests/support/driven-program";
import { processesWithHomeIn, stopTree } from "../tests/support/processes";
import { clearDeviceToken, readDeviceToken } from "../tests/support/secret-service";
import { DrivenKorvane, freshUser, showWidgets, waitLoaded, widgetKinds, widgetLabel } from "./lib/korvane";
import { type DrivenRun, type Run, skew, summarise } from "./summary";
import { captureWindow, windowsOf } from "../tests/e2e/harness/desktop";
import { benchWidgets, settledMemory, webProcessCount } from "./memory";
import { measureSize } from "./size";
import { measureStartup } from "./startup";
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
  focusMs: quick ? 5_000 : 60_000,
};
const root = mkdtempSync(join(process.env.KORVANE_TEST_ROOT ?? tmpdir(), "bench-"));
const resultsFolder = options.out ?? join(repoRoot, "bench", "results");

const log = (text: string) => process.stderr.write(`bench: ${text}\n`);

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

/** Where the pictures of both sides' main window go: the first run's only. */
const pictures = (run: number) => {
  const folder = quick ? (options.out ?? root) : resultsFolder;
  if (run > 0) return undefined;
  mkdirSync(folder, { recursive: true });
  return { korvane: join(folder, "korvane-main.png"), peer: join(folder, "peer-main.png") };
};

async function drivenRun(env: NodeJS.ProcessEnv, screenshot?: string): Promise<DrivenRun> {
  const k = await DrivenKorvane.launch(env);
  try {
    const startup = await measureStartup(k);
    for (const kind of widgetKinds) {
      if (await k.invoke("window.exists", { label: widgetLabel(kind) }))
        throw new Error("the stored widget choice was lost");
    }
    const fourWindows = await settledMemory(k, plan.settleMs);
    if (screenshot) {
      const id = await eventually(
        "Korvane's main window on screen",
        async () => (await windowsOf(k.pid)).find((w) => w.label === "main" && w.viewable)?.id,
      );
      await captureWindow(id, screenshot);
    }
    const fourWindowsMs = await measureFanout(k, configuredLabels, plan.broadcasts);

    const widgets = await showWidgets(k, benchWidgets);
    const widgetsShown = await settledMemory(k, plan.settleMs);
    const webProcesses = webProcessCount(k);
    for (const label of widgets) await k.invoke("window.hide", { label });
    const widgetsHidden = await settledMemory(k, plan.settleMs);

    const channel = await measureChannel(k, plan.calls);

    const all = await showWidgets(k, widgetKinds);
    const elevenWindowsMs = await measureFanout(k, [...configuredLabels, ...all], plan.broadcasts);
    // The choice is stored: the next run starts with no widget again.
    await showWidgets(k, []);
    return {
      startup,
      memory: { fourWindows, widgetsShown, widgetsHidden, webProcesses },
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

async function main(): Promise<void> {
  const peer = haveChromium();
  if (!peer) log("Chromium is not installed (/usr/bin/chromium): the peer is skipped");
  const loadBefore = loadavg();
  log(`load average at the start: ${loadBefore.map((l) => l.toFixed(2)).join(" ")}`);
  const env = await userWithoutWidgets();
  const floorUser = freshUser(root);
  const runs: Run[] = [];
  for (let i = 0; i < plan.runs; i++) {
    log(`run ${i + 1} of ${plan.runs}`);
    const driven = await drivenRun(env, pictures(i)?.korvane);
    const handover = await measureHandover(env, plan.secondLaunches);
    const peerResult = peer ? await measurePeer(root, plan.settleMs, pictures(i)?.peer) : null;
    const floor = await measureFloor(floorUser, plan);
    if (peerResult && peerResult.pageErrors.length > 0)
      log(`the peer's pages wrote errors:\n${peerResult.pageErrors.join("\n")}`);
    runs.push({ driven, handover, peer: peerResult, floor });
  }
  // Last: it signs a user in for its own starts.
  log(`tasks view with ${plan.openTasks} open tasks`);
  const tasksView = await measureTasksView(root, plan.openTasks, plan.tasksViewRepeats);
  log(`signed in with the default widgets: idle, then a running focus, ${plan.focusMs / 1000} s each`);
  const focus = await measureFocus(root, plan.focusMs, plan.settleMs);
  const size = measureSize(root);
  const summary = summarise(runs);
  const skewed = skew(runs);
  const loadAfter = loadavg();
  log(`load average at the end: ${loadAfter.map((l) => l.toFixed(2)).join(" ")}`);
  const conditions = { loadStart: loadBefore[0]!, loadEnd: loadAfter[0]!, skew: skewed };
  const table = renderTable(summary, size, tasksView, focus, conditions, {
    runs: plan.runs,
    calls: plan.calls,
    broadcasts: plan.broadcasts,
    tasksViewRepeats: plan.tasksViewRepeats,
  });
  process.stdout.write(`${table}\n`);

  if (quick) return;
  const out = resultsFolder;
  mkdirSync(out, { recursive: true });
  const results = {
    date: new Date().toISOString(),
    machine: { cpus: cpus().length, model: cpus()[0]?.model, loadBefore, loadAfter },
    plan,
    summary,
    skew: skewed,
    size,
    tasksView,
    focus,
    runs,
  };
  writeFileSync(join(out, "latest.json"), `${JSON.stringify(results, null, 2)}\n`);
  writeFileSync(join(out, "latest.md"), `${table}\n`);
  log(`results in ${out}`);
}

/** The bench ends everything it started and takes its token out of the keyring; else it fails, naming what is left. */
async function checkNothingLeft(): Promise<void> {
  const left = processesWithHomeIn(root);
  for (const { pid } of left) await stopTree([pid], 0);
  const token = await readDeviceToken();
  await clearDeviceToken();
  const problems = [
    ...(left.length > 0 ? [`left running: ${left.map((p) => `${p.name} (${p.pid})`).join(", ")}`] : []),
    ...(token !== null ? ["left a device token in the keyring"] : []),
  ];
  if (problems.length > 0) throw new Error(`the bench ${problems.join("; ")}`);
}

// Whatever the measurements did, nothing of the bench outlives it.
async function benchThenCheck(): Promise<void> {
  let failure: unknown = null;
  try {
    await main();
  } catch (err) {
    failure = err;
  }
  try {
    await checkNothingLeft();
  } catch (err) {
    failure ??= err;
  }
  if (failure !== null) throw failure;
}

benchThenCheck().then(
  () => process.exit(0),
  (err: unknown) => {
    log(`failed: ${err instanceof Error ? (err.stack ?? err.message) : String(err)}`);
    process.exit(1);
  },
);
