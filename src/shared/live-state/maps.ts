// Copy-on-write helpers for the reminder-id maps of the live state. Ids come
// from the server, so lookups check own keys only: an inherited name such as
// "constructor" is never an entry. Copies are made with data properties, so
// even "__proto__" stays an ordinary key.

export type IdMap<V> = Record<string, V>;

export function entry<V>(map: IdMap<V>, key: string): V | undefined {
  return Object.hasOwn(map, key) ? map[key] : undefined;
}

export function withEntry<V>(map: IdMap<V>, key: string, value: V): IdMap<V> {
  return { ...map, [key]: value };
}

/** The map without `key`; the same map when it has no such entry. */
export function withoutEntry<V>(map: IdMap<V>, key: string): IdMap<V> {
  if (!Object.hasOwn(map, key)) return map;
  return Object.fromEntries(Object.entries(map).filter(([k]) => k !== key));
}

/**
 * The map with `key` as its newest entry, keeping at most `limit` entries: the oldest go
 * first. Insertion order is the age (ids are never array-index keys).
 */
export function withNewestEntry<V>(map: IdMap<V>, key: string, value: V, limit: number): IdMap<V> {
  const kept = Object.entries(map).filter(([k]) => k !== key);
  kept.push([key, value]);
  return Object.fromEntries(kept.slice(-limit));
}
