// The one Markdown table that `make bench` prints and the README shows.
import type { Summary } from "./run";
import type { SizeResult } from "./size";
import type { TasksViewResult } from "./tasks-view";

const num = (value: number | null, digits = 1) => (value === null ? "–" : value.toFixed(digits));
const ratio = (value: number | null) => (value === null ? "–" : `${value.toFixed(2)}×`);

export function renderTable(
  s: Summary,
  size: SizeResult,
  tasksView: TasksViewResult,
  plan: { runs: number; calls: number; broadcasts: number; tasksViewRepeats: number },
): string {
  const m = s.memory;
  const rows: string[][] = [
    [
      "memory: 4 windows (PSS, MiB)",
      num(m.fourWindowsMiB),
      num(m.peerFourWindowsMiB),
      ratio(m.fourWindowsRatio),
      "",
    ],
    [
      "memory: 4 windows + 3 widgets shown",
      num(m.widgetsShownMiB),
      num(m.peerWidgetsMiB),
      ratio(m.widgetsShownRatio),
      "≤ 0.5×",
    ],
    [
      "memory: 4 windows + 3 widgets hidden",
      num(m.widgetsHiddenMiB),
      num(m.peerWidgetsMiB),
      ratio(m.widgetsHiddenRatio),
      "",
    ],
    ["web processes / peer processes", num(m.webProcesses, 0), num(m.peerProcesses, 0), "", ""],
    ["start-up: exec → hub ready (ms)", num(s.startup.plainHubReadyMs, 0), "", "", ""],
    ["start-up, automated: exec → hub ready (ms)", num(s.startup.hubReadyMs, 0), "", "", ""],
    ["start-up, automated: exec → 4 pages loaded (ms)", num(s.startup.allLoadedMs, 0), "", "", ""],
    ["second launch: exec → exit (ms)", num(s.handover.handoverMs), "", "", "< 50"],
    [`channel round trip p50 (ms, ${plan.calls} calls)`, num(s.channel.p50Ms, 3), "", "", "< 0.2"],
    ["channel round trip p99 (ms)", num(s.channel.p99Ms, 3), "", "", ""],
    ["event fan-out, 4 windows (ms)", num(s.fanout.fourWindowsMs), "", "", ""],
    ["event fan-out, 11 windows (ms)", num(s.fanout.elevenWindowsMs), "", "", "≤ 16"],
    [
      `tasks view, ${tasksView.tasks} open tasks: chosen → list shown (ms)`,
      num(tasksView.viewShownMs, 0),
      "",
      "",
      "",
    ],
    ["tasks view: area filter → list shown (ms)", num(tasksView.filterNarrowMs, 0), "", "", ""],
    ["tasks view: back to all → list shown (ms)", num(tasksView.filterWidenMs, 0), "", "", ""],
    [
      "full program, as built / stripped (MiB)",
      `${num(size.executableMiB)} / ${num(size.strippedMiB)}`,
      "",
      "",
      "",
    ],
    [
      "launcher, as built / stripped (KiB)",
      `${num(size.launcherKiB, 0)} / ${num(size.launcherStrippedKiB, 0)}`,
      "",
      "",
      "",
    ],
    [
      `page assets inside, brotli (KiB, ${size.assetFiles} files)`,
      `${num(size.assetsCompressedKiB)} (raw ${num(size.assetsRawKiB)})`,
      "",
      "",
      "",
    ],
  ];
  const head = ["measurement", "Korvane", "Chromium peer", "Korvane / peer", "target"];
  const line = (cells: string[]) => `| ${cells.join(" | ")} |`;
  return [
    line(head),
    line(head.map(() => "---")),
    ...rows.map(line),
    "",
    `Medians of ${plan.runs} runs; ratios are taken within each run. Fan-out: median of ${plan.broadcasts} broadcasts per run. Tasks view: median of ${plan.tasksViewRepeats} tries in one start, at the stand-in server.`,
  ].join("\n");
}
