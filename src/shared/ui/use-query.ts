import { useCallback, useEffect, useRef, useState } from "react";
import type { ApiClient } from "../api";

export interface QueryState<T> {
  /** The last fetched value; absent until the first success. */
  data: T | undefined;
  loading: boolean;
  failed: boolean;
  /** Fetches again with the same client and key. */
  reload(): void;
}

interface Held<T> {
  data: T | undefined;
  loading: boolean;
  failed: boolean;
}

const initial = { data: undefined, loading: true, failed: false } as const;

/**
 * Server data named by `key`: fetched when shown and again when the client,
 * the key or a reload changes (a new fetcher alone fetches nothing). Old data
 * stays during a reload; only the latest fetch writes. Without a client
 * (signed out) it holds nothing: the previous account's data is dropped.
 */
export function useQuery<T>(
  api: ApiClient | null,
  fetcher: (api: ApiClient) => Promise<T>,
  key: string | number,
): QueryState<T> {
  const [held, setHeld] = useState<Held<T>>(initial);
  const [reloads, setReloads] = useState(0);
  const latestFetcher = useRef(fetcher);
  latestFetcher.current = fetcher;
  const sequence = useRef(0);

  // biome-ignore lint/correctness/useExhaustiveDependencies: the key and the reload counter name the fetch
  useEffect(() => {
    const ticket = ++sequence.current;
    if (!api) {
      setHeld((h) => (h === initial ? h : initial));
      return;
    }
    const current = () => ticket === sequence.current;
    setHeld((h) => (h.loading ? h : { ...h, loading: true }));
    latestFetcher.current(api).then(
      (data) => current() && setHeld({ data, loading: false, failed: false }),
      () => current() && setHeld((h) => ({ ...h, loading: false, failed: true })),
    );
    return () => {
      // Gone or about to fetch anew: whatever this fetch brings is stale.
      if (current()) sequence.current++;
    };
  }, [api, key, reloads]);

  const reload = useCallback(() => setReloads((n) => n + 1), []);
  return { ...held, reload };
}
