import type { IdMap } from "./maps";

/** How long a handled reminder keeps its alert away. */
export const RESOLVED_TTL_MS = 300_000;

/** Drops the entries `RESOLVED_TTL_MS` or more old; the same map when none is. */
export function pruneResolved(resolved: IdMap<number>, now: Date): IdMap<number> {
  const limit = now.getTime() - RESOLVED_TTL_MS;
  const entries = Object.entries(resolved);
  const kept = entries.filter(([, at]) => at > limit);
  return kept.length === entries.length ? resolved : Object.fromEntries(kept);
}
