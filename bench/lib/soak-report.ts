// What the soak prints: a table of the samples at a fixed step, and how fast each process
// grew over a stretch (the slope of a straight line through its samples, per hour, and the
// change from the stretch's first sample to its last).
import type { MappingKind, ProcessSample } from "./tree-sample";

export type Phase = "load" | "idle";

export interface SoakSample {
  /** Minutes since the load began (the sample before it is minute 0). */
  minute: number;
  phase: Phase;
  /** The machine's load averages over 1, 5 and 15 minutes. */
  loadAverage: number[];
  processes: ProcessSample[];
  /** The web process's script heap as WebKit counts it, MiB (null when it could not be read). */
  scriptHeapMiB: number | null;
  /** WebKit's count of the web process's memory by kind, MiB (null when it could not be read). */
  engine: Record<string, number> | null;
}

export interface Stretch {
  label: string;
  fromMinute: number;
  toMinute: number;
}

export interface Growth {
  process: string;
  /** MiB per hour, from a straight line through the stretch's samples. */
  ussPerHour: number;
  /** MiB from the stretch's first sample to its last. */
  ussChange: number;
  pssPerHour: number;
  fdsChange: number;
  /** The private memory's change by kind of mapping, MiB. */
  privateChange: Record<MappingKind, number>;
}

/** A name per process, the pid added where several run the same program. */
export function processNames(samples: readonly SoakSample[]): Map<number, string> {
  const byName = new Map<string, Set<number>>();
  for (const s of samples)
    for (const p of s.processes) byName.set(p.name, (byName.get(p.name) ?? new Set()).add(p.pid));
  const names = new Map<number, string>();
  for (const [name, pids] of byName)
    for (const pid of pids) names.set(pid, pids.size > 1 ? `${name} ${pid}` : name);
  return names;
}

/** The least-squares slope of y over x; 0 with fewer than two distinct x. */
export function slope(points: readonly { x: number; y: number }[]): number {
  const n = points.length;
  if (n < 2) return 0;
  const mx = points.reduce((s, p) => s + p.x, 0) / n;
  const my = points.reduce((s, p) => s + p.y, 0) / n;
  const sxx = points.reduce((s, p) => s + (p.x - mx) ** 2, 0);
  const sxy = points.reduce((s, p) => s + (p.x - mx) * (p.y - my), 0);
  return sxx === 0 ? 0 : sxy / sxx;
}

function inStretch(samples: readonly SoakSample[], stretch: Stretch): SoakSample[] {
  return samples.filter((s) => s.minute >= stretch.fromMinute && s.minute <= stretch.toMinute);
}

/** Each process's growth over the stretch (processes present in all of its samples). */
export function growthOver(samples: readonly SoakSample[], stretch: Stretch): Growth[] {
  const within = inStretch(samples, stretch);
  if (within.length === 0) return [];
  const names = processNames(samples);
  return within[0]!.processes
    .filter((p) => within.every((s) => s.processes.some((q) => q.pid === p.pid)))
    .map((p) => {
      const series = within.map((s) => ({
        minute: s.minute,
        sample: s.processes.find((q) => q.pid === p.pid)!,
      }));
      const perHour = (value: (q: ProcessSample) => number) =>
        slope(series.map((e) => ({ x: e.minute / 60, y: value(e.sample) })));
      const end = series[series.length - 1]!.sample;
      const privateChange = Object.fromEntries(
        Object.entries(end.privateByKind).map(([kind, mib]) => [
          kind,
          mib - p.privateByKind[kind as MappingKind],
        ]),
      ) as Record<MappingKind, number>;
      return {
        process: names.get(p.pid) ?? p.name,
        ussPerHour: perHour((q) => q.ussMiB),
        ussChange: end.ussMiB - p.ussMiB,
        pssPerHour: perHour((q) => q.pssMiB),
        fdsChange: end.fds - p.fds,
        privateChange,
      };
    });
}

const mib = (v: number) => v.toFixed(1);
const signed = (v: number) => `${v >= 0 ? "+" : ""}${v.toFixed(1)}`;

/** The samples every `stepMinutes` (and the last of each phase), one row each. */
export function soakTable(samples: readonly SoakSample[], stepMinutes: number): string {
  const rows = samples.filter(
    (s, i) => s.minute % stepMinutes === 0 || samples[i + 1]?.phase !== s.phase || i === samples.length - 1,
  );
  const names = processNames(samples);
  const pids = [...names.keys()];
  const head = [
    "minute",
    "phase",
    "load avg",
    ...pids.map((pid) => `${names.get(pid)} USS`),
    "script heap",
    "tree PSS",
    "fds",
    "CPU % of a core",
  ];
  const cpu = (s: SoakSample) => s.processes.reduce((sum, p) => sum + p.cpuSeconds, 0);
  const lines = rows.map((s, i) => {
    const before = rows[i - 1];
    const cpuShare = before ? ((cpu(s) - cpu(before)) / ((s.minute - before.minute) * 60)) * 100 : Number.NaN;
    return [
      String(s.minute),
      s.phase,
      s.loadAverage.map((l) => l.toFixed(1)).join(" "),
      ...pids.map((pid) => {
        const p = s.processes.find((q) => q.pid === pid);
        return p ? mib(p.ussMiB) : "–";
      }),
      s.scriptHeapMiB === null ? "–" : mib(s.scriptHeapMiB),
      mib(s.processes.reduce((sum, p) => sum + p.pssMiB, 0)),
      String(s.processes.reduce((sum, p) => sum + p.fds, 0)),
      Number.isNaN(cpuShare) ? "–" : cpuShare.toFixed(1),
    ];
  });
  return [head, head.map(() => "---"), ...lines].map((cells) => `| ${cells.join(" | ")} |`).join("\n");
}

/** One paragraph per stretch: each process's USS growth per hour and change, and where it lives. */
export function growthLines(samples: readonly SoakSample[], stretches: readonly Stretch[]): string {
  return stretches
    .map((stretch) => {
      const rows = growthOver(samples, stretch).map((g) => {
        const kinds = Object.entries(g.privateChange)
          .filter(([, change]) => Math.abs(change) >= 0.5)
          .map(([kind, change]) => `${kind} ${signed(change)}`)
          .join(", ");
        return `  ${g.process}: USS ${signed(g.ussPerHour)} MiB/h (${signed(g.ussChange)} MiB), PSS ${signed(g.pssPerHour)} MiB/h, fds ${signed(g.fdsChange).replace(".0", "")}${kinds ? `; private by kind: ${kinds}` : ""}`;
      });
      const heap = inStretch(samples, stretch).filter((s) => s.scriptHeapMiB !== null);
      const heapLine =
        heap.length > 1
          ? [
              `  script heap: ${signed(slope(heap.map((s) => ({ x: s.minute / 60, y: s.scriptHeapMiB! }))))} MiB/h (${signed(heap[heap.length - 1]!.scriptHeapMiB! - heap[0]!.scriptHeapMiB!)} MiB)`,
            ]
          : [];
      return [
        `${stretch.label} (minutes ${stretch.fromMinute}–${stretch.toMinute}):`,
        ...rows,
        ...heapLine,
      ].join("\n");
    })
    .join("\n");
}
