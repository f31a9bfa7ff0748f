// A demanding user's day, compressed: Korvane signed in at the stand-in server with the main
// window and four widgets shown, while through the server and the hub
//   every 2 s a task or note is created, completed, archived or deleted,
//   every 30 s a reminder fires and is answered 5 s later,
//   every minute the main window shows the next view,
//   every 5 minutes a focus starts, and stops 150 s later;
// then an idle stretch. Every minute it samples each process of the program's tree (USS, PSS,
// private memory by kind of mapping, file descriptors, CPU time) and at the end prints a
// table and the growth per hour over the last half of the load and over the idle stretch.
// A step slower than its stream's period (it makes the next one late) is logged with what it
// did, and the bench's own longest stall each minute is kept, to tell its lag from the program's.
//
// The program runs as a user runs it; the bench reaches its pages through WebKit's remote
// inspector (not WebDriver), which also reads the script heap. `--heap` adds heap snapshots
// (by class of cell) at the start and end of the load and of the idle stretch.
//
// --streams changes,reminders,views,focus runs only those parts of the load, and --pace N runs
// it N times as often (to find which part makes memory grow, and to see it sooner);
// --levels critical (or normal, important) fires reminders of those levels only (a critical one
// brings up the alert window, the others a notification).
//
// Usage: npx tsx bench/soak.ts [--minutes 20] [--idle 10] [--step 10] [--heap] [--keep]
//   [--streams LIST] [--pace N] [--levels LIST] [--out results.json]
// (builds are needed: make build; it runs itself inside scripts/test-session). Not part of
// `make test`.
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { monitorEventLoopDelay } from "node:perf_hooks";
import { parseArgs } from "node:util";
import { ReminderLevel } from "../src/shared/model/enums";
import { viewOrder } from "../src/shared/views/ids";
import { widgetKinds } from "../src/shared/widgets/kinds";
import { type SignedUpUser, StandIn } from "../tests/e2e/harness/stand-in";
import { repoRoot } from "../tests/support/build";
import { storeDeviceToken } from "../tests/support/secret-service";
import { eventually, sleep } from "../tests/support/wait";
import type { HeapSummary } from "./lib/inspector";
import { InspectedKorvane } from "./lib/inspected-korvane";
import { freshUser } from "./lib/korvane";
import {
  growthLines,
  growthOver,
  type Phase,
  type SoakSample,
  type Stretch,
  soakTable,
} from "./lib/soak-report";
import { sampleTree } from "./lib/tree-sample";

const { values: options } = parseArgs({
  options: {
    minutes: { type: "string", default: "20" },
    idle: { type: "string", default: "10" },
    step: { type: "string", default: "10" },
    heap: { type: "boolean", default: false },
    keep: { type: "boolean", default: false },
    streams: { type: "string" },
    levels: { type: "string" },
    pace: { type: "string", default: "1" },
    out: { type: "string" },
  },
});

// The desktop, keyring and stand-in server are scripts/test-session's: run inside one.
if (!process.env.KORVANE_TEST_SESSION_INNER) {
  const inner = spawnSync(
    join(repoRoot, "scripts", "test-session"),
    ["npx", "tsx", join(repoRoot, "bench", "soak.ts"), ...process.argv.slice(2)],
    { stdio: "inherit" },
  );
  process.exit(inner.status ?? 1);
}

/** The names a list option gives (all of `known` when it is absent); a name not known is an error. */
function chosenNames<T extends string>(
  option: string,
  list: string | undefined,
  known: readonly T[],
): readonly T[] {
  if (list === undefined) return known;
  return list.split(",").map((name) => {
    const found = known.find((k) => k === name);
    if (!found) throw new Error(`--${option}: ${name} is not one of ${known.join(", ")}`);
    return found;
  });
}

const streamNames = ["changes", "reminders", "views", "focus"] as const;
type StreamName = (typeof streamNames)[number];

const pace = Number(options.pace);
const plan = {
  loadMinutes: Number(options.minutes),
  idleMinutes: Number(options.idle),
  tableStepMinutes: Number(options.step),
  pace,
  sampleMs: 60_000,
  changeMs: 2_000 / pace,
  reminderMs: 30_000 / pace,
  answerAfterMs: 5_000 / pace,
  viewMs: 60_000 / pace,
  focusMs: 300_000 / pace,
  focusStopAfterMs: 150_000 / pace,
  widgets: ["nownext", "today", "focus", "reminder"] as const,
  levels: chosenNames("levels", options.levels, ReminderLevel.options),
  streams: chosenNames("streams", options.streams, streamNames),
};

const log = (text: string) => process.stderr.write(`soak: ${text}\n`);

/** One stream of the load: a step every `everyMs`, never two at once; failures are counted. */
interface Stream {
  name: StreamName;
  everyMs: number;
  offsetMs: number;
  step(n: number): Promise<void>;
  /** What step n does, for the report of slow steps. */
  label?(n: number): string;
}

/** A step that took longer than its stream's period, and so made the next one late. */
interface SlowStep {
  minute: number;
  label: string;
  ms: number;
}

interface StreamReport {
  steps: number;
  failures: number;
  /** Steps that began later than a whole period after their time (the program or server lagged). */
  late: number;
  /** The slowest steps that took longer than a period, slowest first. */
  slowest: SlowStep[];
  firstErrors: string[];
}

const slowStepsKept = 10;

function noteSlowStep(report: StreamReport, step: SlowStep): void {
  report.slowest.push(step);
  report.slowest.sort((a, b) => b.ms - a.ms);
  report.slowest.length = Math.min(report.slowest.length, slowStepsKept);
}

async function runStream(
  stream: Stream,
  startAt: number,
  endAt: number,
  report: StreamReport,
): Promise<void> {
  for (let n = 0; ; n++) {
    const due = startAt + stream.offsetMs + n * stream.everyMs;
    if (due >= endAt) return;
    const wait = due - Date.now();
    if (wait > 0) await sleep(wait);
    else if (-wait > stream.everyMs) report.late++;
    report.steps++;
    const began = Date.now();
    try {
      await stream.step(n);
    } catch (err) {
      report.failures++;
      if (report.firstErrors.length < 5)
        report.firstErrors.push(err instanceof Error ? err.message : String(err));
    }
    const ms = Date.now() - began;
    if (ms > stream.everyMs) {
      const slow = {
        minute: Number(((began - startAt) / 60_000).toFixed(1)),
        label: stream.label?.(n) ?? stream.name,
        ms,
      };
      noteSlowStep(report, slow);
      log(`${stream.name}: ${slow.label} at minute ${slow.minute} took ${ms} ms`);
    }
  }
}

interface Item {
  id: string;
}

/** A day's standing content: timed tasks (some with estimates), notes and the calendar's entries. */
async function seedDay(server: StandIn, user: SignedUpUser): Promise<void> {
  await server.connectCalendar(user);
  for (let i = 0; i < 8; i++) {
    await server.createTask(user, `Standing task ${i + 1}`, {
      scheduledAt: new Date(Date.now() + (i - 2) * 45 * 60_000).toISOString(),
      estimateMin: i % 2 === 0 ? 25 : undefined,
    });
  }
  for (let i = 0; i < 3; i++)
    await server.request(user, "POST", "/notes", { body: `Standing note ${i + 1}` });
}

function loadStreams(server: StandIn, user: SignedUpUser, k: InspectedKorvane): Stream[] {
  const call = <T>(method: string, path: string, body?: unknown) =>
    server.request<T>(user, method, path, body);
  const hub = <T>(method: string, ...args: unknown[]) => k.hubCall<T>(method, ...args);

  // Each task and note made is finished and deleted again, so the account's lists keep their
  // size; with --keep they stay done and archived, as a real day leaves them.
  let task: Item | null = null;
  let note: Item | null = null;
  const cycleLabels = [
    "create task",
    "complete task",
    "create note",
    "archive note",
    "delete task",
    "delete note",
  ];
  const cycle: ((n: number) => Promise<unknown>)[] = [
    async (n) => {
      task = await call<Item>("POST", "/tasks", {
        title: `Soak task ${n}`,
        scheduledAt: new Date(Date.now() + 20 * 60_000).toISOString(),
      });
    },
    () => (task ? call("PATCH", `/tasks/${task.id}`, { status: "done" }) : Promise.resolve()),
    async (n) => {
      note = await call<Item>("POST", "/notes", { body: `Soak note ${n}\nA second line.` });
    },
    () => (note ? call("PATCH", `/notes/${note.id}`, { archived: true }) : Promise.resolve()),
    () => (task ? call("DELETE", `/tasks/${task.id}`) : Promise.resolve()),
    () => (note ? call("DELETE", `/notes/${note.id}`) : Promise.resolve()),
  ];
  const changes = cycle.slice(0, options.keep ? 4 : 6);

  return [
    {
      name: "changes",
      everyMs: plan.changeMs,
      offsetMs: 0,
      step: async (n) => void (await changes[n % changes.length]!(n)),
      label: (n) => cycleLabels[n % changes.length]!,
    },
    {
      name: "reminders",
      everyMs: plan.reminderMs,
      offsetMs: 5_000 / pace,
      step: async (n) => {
        const fired = await server.fireReminder(user, {
          message: `Soak reminder ${n}`,
          level: plan.levels[n % plan.levels.length]!,
        });
        await sleep(plan.answerAfterMs);
        // As its alert window or the reminder widget answers it.
        await hub("ack", fired.id, "done");
      },
    },
    {
      name: "views",
      everyMs: plan.viewMs,
      offsetMs: 30_000 / pace,
      step: async (n) => void (await hub("openMain", { view: viewOrder[(n + 1) % viewOrder.length] })),
    },
    {
      name: "focus",
      everyMs: plan.focusMs,
      offsetMs: 60_000 / pace,
      step: async () => {
        await call("POST", "/focus", { minutes: 25 });
        await sleep(plan.focusStopAfterMs);
        // Once more after a failed stop: a focus left running fails every later start.
        const stop = () => call("POST", "/now/actions", { action: "stop_focus" });
        await stop().catch(() => sleep(5_000).then(stop));
      },
    },
  ];
}

const widgetPage = (kind: string) => `widget.html?kind=${kind}`;

/** Signed in as the main window signs in, the main window on its home view and the widgets shown. */
async function startSignedIn(
  server: StandIn,
  root: string,
): Promise<{ k: InspectedKorvane; user: SignedUpUser }> {
  const user = await server.signUp("Soak");
  await seedDay(server, user);
  const k = await InspectedKorvane.launch({ ...freshUser(root), KORVANE_CONSOLE: "1" });
  try {
    await storeDeviceToken(user.token);
    const main = await k.page("index.html");
    await main.evaluate(
      `(localStorage.setItem("serverUrl", ${JSON.stringify(server.url)}), localStorage.setItem("deviceId", ${JSON.stringify(user.deviceId)}))`,
    );
    await eventually("the hub to answer", () => k.hubCall("getState").then(() => true), { timeout: 60_000 });
    await k.hubCall("paired");
    await eventually(
      "the hub to sign in",
      async () => (await k.hubCall<{ paired: boolean }>("getState")).paired,
    );
    await k.hubCall(
      "setWidgets",
      Object.fromEntries(
        widgetKinds.map((kind) => [kind, { enabled: plan.widgets.some((w) => w === kind) }]),
      ),
    );
    for (const kind of plan.widgets)
      await eventually(`the ${kind} widget`, () => k.hasPage(widgetPage(kind)));
    await k.hubCall("openMain", { view: "home" });
    await eventually("the main window's views", () =>
      main.evaluate<boolean>("!!document.querySelector('.nav-item')"),
    );
    return { k, user };
  } catch (err) {
    await k.stop();
    throw err;
  }
}

/** The pages that no longer answer a script (a hung or crashed view). */
async function silentPages(k: InspectedKorvane): Promise<string[]> {
  const silent: string[] = [];
  for (const page of ["hub.html", "index.html", ...plan.widgets.map(widgetPage)]) {
    const answered = (await k.page(page))
      .evaluate("document.readyState")
      .then(() => true)
      .catch(() => false);
    if (!(await Promise.race([answered, sleep(20_000).then(() => false)]))) silent.push(page);
  }
  return silent;
}

/** The classes of cell whose bytes grew most between two heap snapshots. */
function heapGrowth(label: string, before: HeapSummary, after: HeapSummary, top = 12): string {
  const kib = (bytes: number) => `${bytes >= 0 ? "+" : ""}${(bytes / 1024).toFixed(0)} KiB`;
  const rows = [...after.byClass]
    .map(([name, a]) => {
      const b = before.byClass.get(name) ?? { count: 0, bytes: 0 };
      return { name, count: a.count - b.count, bytes: a.bytes - b.bytes };
    })
    .sort((x, y) => y.bytes - x.bytes)
    .slice(0, top)
    .map((r) => `  ${r.name}: ${r.count >= 0 ? "+" : ""}${r.count} cells, ${kib(r.bytes)}`);
  return [
    `Script heap after a full collection, ${label}: ${kib(after.totalBytes - before.totalBytes)}`,
    ...rows,
  ].join("\n");
}

function slowStepsText(slowest: SlowStep[]): string {
  if (!slowest.length) return "";
  const steps = slowest.map((s) => `${s.label} at minute ${s.minute}: ${(s.ms / 1000).toFixed(1)} s`);
  return `; slowest steps: ${steps.join(", ")}`;
}

function benchStallText(stallMs: number[]): string {
  const long = stallMs.flatMap((ms, minute) =>
    ms > 1000 ? [`minutes ${minute - 1}–${minute}: ${ms} ms`] : [],
  );
  return `the bench's own event loop stalled at most ${Math.max(0, ...stallMs)} ms a minute${long.length ? ` (over 1 s: ${long.join(", ")})` : ""}`;
}

function progress(s: SoakSample, failures: number): string {
  const memory = s.processes.map((p) => `${p.name} ${p.ussMiB.toFixed(1)}`).join(", ");
  const fds = s.processes.reduce((sum, p) => sum + p.fds, 0);
  return `minute ${s.minute} (${s.phase}, load ${s.loadAverage[0]!.toFixed(1)}): USS MiB ${memory}; ${fds} fds; ${failures} failed steps`;
}

async function main(): Promise<void> {
  const url = process.env.KORVANE_DEVSERVER_URL;
  if (!url) throw new Error("no stand-in server: build it (make build)");
  const server = new StandIn(url);
  const root = mkdtempSync(join(process.env.KORVANE_TEST_ROOT ?? tmpdir(), "soak-"));
  const loadBefore = loadavg();
  const { k, user } = await startSignedIn(server, root);
  const reports = new Map<string, StreamReport>();
  const samples: SoakSample[] = [];
  const failures = () => [...reports.values()].reduce((sum, r) => sum + r.failures, 0);
  try {
    // The pages' start-up work settles before the first sample.
    await sleep(plan.sampleMs);
    const heaps: [string, HeapSummary][] = [];
    const snapshot = async (label: string) => {
      if (options.heap) heaps.push([label, await k.scriptHeap()]);
    };
    await snapshot("before the load");
    const loadStart = Date.now();
    const loadEnd = loadStart + plan.loadMinutes * 60_000;
    const end = loadEnd + plan.idleMinutes * 60_000;
    // A step late because the bench itself stalled is not the program's lag: the bench's
    // longest stall each minute tells the two apart.
    const loopDelay = monitorEventLoopDelay({ resolution: 20 });
    loopDelay.enable();
    const loopStallMs: number[] = [];
    const streams = loadStreams(server, user, k)
      .filter((stream) => plan.streams.includes(stream.name))
      .map((stream) => {
        const report: StreamReport = { steps: 0, failures: 0, late: 0, slowest: [], firstErrors: [] };
        reports.set(stream.name, report);
        return runStream(stream, loadStart, loadEnd, report);
      });
    const sampling = (async () => {
      for (let i = 0; ; i++) {
        const at = loadStart + i * plan.sampleMs;
        if (at > end) return;
        await sleep(Math.max(0, at - Date.now()));
        const minute = (i * plan.sampleMs) / 60_000;
        const phase: Phase = minute <= plan.loadMinutes ? "load" : "idle";
        loopStallMs.push(Math.round(loopDelay.max / 1e6));
        loopDelay.reset();
        const processes = sampleTree(k.pid, ["bash"]);
        const engine = await k.engineMemory().catch(() => null);
        const sample = {
          minute,
          phase,
          loadAverage: loadavg(),
          processes,
          scriptHeapMiB: engine?.javascript ?? null,
          engine: engine ? { ...engine } : null,
        };
        samples.push(sample);
        // Written as it goes: a long run that fails late keeps what it measured.
        if (options.out) writeFileSync(options.out, `${JSON.stringify({ plan, loadBefore, samples })}\n`);
        log(progress(sample, failures()));
      }
    })();
    await Promise.all(streams);
    await snapshot("after the load");
    await sampling;
    await snapshot("after the idle stretch");
    const silent = await silentPages(k);

    const half = Math.floor(plan.loadMinutes / 2);
    const stretches: Stretch[] = [
      { label: "Last half of the load", fromMinute: half, toMinute: plan.loadMinutes },
      { label: "Idle", fromMinute: plan.loadMinutes, toMinute: plan.loadMinutes + plan.idleMinutes },
    ];
    const loadAfter = loadavg();
    const lines = [
      `Soak: ${plan.loadMinutes} min of load, ${plan.idleMinutes} min idle; ${cpus().length} cores; load average before ${loadBefore.map((l) => l.toFixed(2)).join(" ")}, after ${loadAfter.map((l) => l.toFixed(2)).join(" ")}`,
      "",
      soakTable(samples, plan.tableStepMinutes),
      "",
      growthLines(samples, stretches),
      "",
      ...[...reports].map(
        ([name, r]) =>
          `${name}: ${r.steps} steps, ${r.failures} failed, ${r.late} late${r.firstErrors.length ? ` (${r.firstErrors.join("; ")})` : ""}${slowStepsText(r.slowest)}`,
      ),
      benchStallText(loopStallMs),
      silent.length ? `pages that no longer answer: ${silent.join(", ")}` : "every page still answers",
      ...heaps
        .slice(1)
        .map(([label, after], i) => `\n${heapGrowth(`${heaps[i]![0]} → ${label}`, heaps[i]![1], after)}`),
    ];
    process.stdout.write(`${lines.join("\n")}\n`);
    if (options.out) {
      const results = {
        date: new Date().toISOString(),
        machine: { cpus: cpus().length, model: cpus()[0]?.model, loadBefore, loadAfter },
        plan,
        samples,
        growth: Object.fromEntries(stretches.map((s) => [s.label, growthOver(samples, s)])),
        streams: Object.fromEntries(reports),
        benchLoopStallMs: loopStallMs,
        silentPages: silent,
      };
      writeFileSync(options.out, `${JSON.stringify(results, null, 2)}\n`);
      log(`results in ${options.out}`);
    }
  } catch (err) {
    log(`the program's last errors:\n${k.stderr().split("\n").slice(-20).join("\n")}`);
    throw err;
  } finally {
    await k.stop();
  }
}

main().then(
  () => process.exit(0),
  (err: unknown) => {
    log(`failed: ${err instanceof Error ? (err.stack ?? err.message) : String(err)}`);
    process.exit(1);
  },
);
