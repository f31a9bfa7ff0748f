// Summaries of repeated measurements: medians of runs, percentiles of samples.

/** The value below which `p` (0..1) of the samples lie, by nearest rank. */
export function percentile(samples: readonly number[], p: number): number {
  if (samples.length === 0) return Number.NaN;
  const sorted = [...samples].sort((a, b) => a - b);
  const rank = Math.min(sorted.length - 1, Math.max(0, Math.ceil(p * sorted.length) - 1));
  return sorted[rank]!;
}

export function median(samples: readonly number[]): number {
  if (samples.length === 0) return Number.NaN;
  const sorted = [...samples].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 === 1 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

/** Per key, the median over runs of that key's value. */
export function medianOfRuns<K extends string>(runs: readonly Record<K, number>[]): Record<K, number> {
  const out = {} as Record<K, number>;
  const keys = runs.length > 0 ? (Object.keys(runs[0]!) as K[]) : [];
  for (const key of keys) out[key] = median(runs.map((run) => run[key]));
  return out;
}
