// The one Markdown table that `make bench` prints and the README shows.
import type { CpuCount, FocusResult } from "./focus";
import type { SizeResult } from "./size";
import { type Conditions, goalMet, goalText, notJudgedBecause, rows, type Summary } from "./summary";
import type { TasksViewResult } from "./tasks-view";

const num = (value: number | null, digits = 1) => (value === null ? "–" : value.toFixed(digits));
const ratio = (value: number | null) => (value === null ? "" : `${value.toFixed(2)}×`);

export interface TablePlan {
  runs: number;
  calls: number;
  broadcasts: number;
  tasksViewRepeats: number;
}

// The processor time of one count, in all and by process.
function cpuRows(what: string, short: string, count: CpuCount): string[][] {
  const own = (label: string, value: string) => [label, value, "", "", "", "", "", ""];
  return [
    own(
      `${what}: processor time over ${count.seconds} s (s per minute, share of one core)`,
      `${num(count.cpuSecondsPerMinute, 2)} (${num((count.cpuSecondsPerMinute / 60) * 100)} %)`,
    ),
    own(
      `${short}: processor time by process (s per minute)`,
      Object.entries(count.byProcess)
        .sort(([, a], [, b]) => b - a)
        .map(([name, seconds]) => `${name} ${num((seconds * 60) / count.seconds, 2)}`)
        .join(", "),
    ),
  ];
}

export function renderTable(
  s: Summary,
  size: SizeResult,
  tasksView: TasksViewResult,
  focus: FocusResult,
  conditions: Conditions,
  plan: TablePlan,
): string {
  const skewed = conditions.skew;
  const notJudged = notJudgedBecause(conditions);
  // "met" only where the machine was quiet: under load the floor slows too and the ratios shrink.
  const verdict = (row: (typeof rows)[number]) => {
    if (!row.goal) return "";
    const met = goalMet(row.goal, s[row.id]!);
    if (notJudged !== null || met === null) return "not judged";
    return met ? "met" : "missed";
  };
  const compared = rows.map((row) => {
    const r = s[row.id]!;
    const other = (value: number | null) => (value === null ? "" : num(value, row.digits));
    return [
      row.label,
      num(r.korvane, row.digits),
      other(r.floor),
      ratio(r.perFloor),
      other(r.peer),
      row.noRatio ? "" : ratio(r.perPeer),
      row.goal ? goalText(row.goal) : "",
      verdict(row),
    ];
  });
  const own = (label: string, value: string) => [label, value, "", "", "", "", "", ""];
  const table = [
    ...compared,
    own(`tasks view, ${tasksView.tasks} open tasks: chosen → list shown (ms)`, num(tasksView.viewShownMs, 0)),
    own("tasks view: area filter → list shown (ms)", num(tasksView.filterNarrowMs, 0)),
    own("tasks view: back to all → list shown (ms)", num(tasksView.filterWidenMs, 0)),
    ...cpuRows("signed in, idle, default widgets", "idle", focus.idle),
    ...cpuRows("focus running, default widgets", "focus running", focus),
    own(
      "memory: 4 windows + default widgets, focus running, PSS / USS (MiB)",
      `${num(focus.memory.pssMiB)} / ${num(focus.memory.ussMiB)}`,
    ),
    own("full program, as built / stripped (MiB)", `${num(size.executableMiB)} / ${num(size.strippedMiB)}`),
    own(
      "launcher, as built / stripped (KiB)",
      `${num(size.launcherKiB, 0)} / ${num(size.launcherStrippedKiB, 0)}`,
    ),
    own(
      `page assets inside, brotli (KiB, ${size.assetFiles} files)`,
      `${num(size.assetsCompressedKiB)} (raw ${num(size.assetsRawKiB)})`,
    ),
  ];
  const head = [
    "measurement",
    "Korvane",
    "engine floor",
    "Korvane / floor",
    "Chromium peer",
    "Korvane / peer",
    "goal",
    "verdict",
  ];
  const line = (cells: string[]) => `| ${cells.join(" | ")} |`;
  const skewLine =
    skewed.flagged === 0
      ? "Skew check: no WebKit or Chromium process outside the measured trees while memory was read."
      : `Skew check: in ${skewed.flagged} of ${skewed.runs} runs, engine processes outside the measured trees ran while memory was read (${skewed.names.join(", ")}): they share library pages with the measured ones and lower their PSS, and their USS too (a clean library page counts as private only while no other process maps it).`;
  const loads = (count: CpuCount) => count.load.map((l) => l.toFixed(2)).join(" and ");
  const load = `Load average (1 min): ${conditions.loadStart.toFixed(2)} at the start, ${conditions.loadEnd.toFixed(2)} at the end; ${loads(focus.idle)} when the idle count began and ended, ${loads(focus)} when the focus's.`;
  const judged =
    notJudged === null
      ? "The goals are judged: the machine was quiet and the skew check clean."
      : `The goals are not judged: ${notJudged}. Only a quiet machine (load below 1) with a clean skew check can meet them.`;
  return [
    line(head),
    line(head.map(() => "---")),
    ...table.map(line),
    "",
    `Medians of ${plan.runs} runs; ratios are taken within each run. Channel: ${plan.calls} calls per run. Fan-out: median of ${plan.broadcasts} broadcasts per run. Tasks view: median of ${plan.tasksViewRepeats} tries in one start, at the stand-in server. Idle and focus: one start signed in at the stand-in server, counted once idle (connected, nobody at the pages) and then with a 25-minute focus running; processor time is the user and system time of the program and its engine processes, which a busy machine raises far less than it slows what the wall clock times.`,
    "",
    skewLine,
    "",
    `${load} ${judged}`,
  ].join("\n");
}
