// State of a part of a view that outlives the part being drawn again in another
// place: a task row that moves to another time group (an hour before its time,
// at midnight, after a reload) is a new element to React, and its editor or
// open reminder panel would start over. Inside a `KeptStates` provider,
// `useKeptState` keeps such state by name; a part that goes for good (nothing
// takes its name up again in the same update) leaves nothing behind.

import {
  type ReactNode,
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from "react";

class KeptStore {
  private readonly values = new Map<string, unknown>();
  private readonly holders = new Map<string, number>();

  has(key: string): boolean {
    return this.values.has(key);
  }

  get<T>(key: string): T {
    return this.values.get(key) as T;
  }

  set(key: string, value: unknown): void {
    this.values.set(key, value);
  }

  /** A part holds the name while it is shown; gives the release. */
  hold(key: string): () => void {
    this.holders.set(key, (this.holders.get(key) ?? 0) + 1);
    return () => {
      this.holders.set(key, (this.holders.get(key) ?? 1) - 1);
      // The same part drawn in its new place takes the name up in the same update.
      setTimeout(() => {
        if ((this.holders.get(key) ?? 0) > 0) return;
        this.holders.delete(key);
        this.values.delete(key);
      }, 0);
    };
  }
}

interface Kept {
  store: KeptStore;
  scope: string;
}

const KeptContext = createContext<Kept | null>(null);

/** Where kept state lives: as long as this element (a view). */
export function KeptStates({ children }: { children?: ReactNode }) {
  const [kept] = useState<Kept>(() => ({ store: new KeptStore(), scope: "" }));
  return <KeptContext.Provider value={kept}>{children}</KeptContext.Provider>;
}

/** Names the state of the parts inside it (a row by its id, say). */
export function KeptScope({ name, children }: { name: string; children?: ReactNode }) {
  const outer = useContext(KeptContext);
  const kept = useMemo(
    () => (outer ? { store: outer.store, scope: `${outer.scope}/${name}` } : null),
    [outer, name],
  );
  return <KeptContext.Provider value={kept}>{children}</KeptContext.Provider>;
}

type Update<T> = T | ((current: T) => T);

/**
 * `useState` whose value stays with the name inside the nearest `KeptStates`,
 * so the part drawn again elsewhere comes back as it was; outside one it is
 * plain state. The name is read once, when the part first shows.
 */
export function useKeptState<T>(name: string, initial: T | (() => T)): [T, (next: Update<T>) => void] {
  const kept = useContext(KeptContext);
  const key = useRef(kept ? `${kept.scope}/${name}` : null).current;
  const store = useRef(kept?.store ?? null).current;
  const [value, setValue] = useState<T>(() => {
    if (store && key !== null && store.has(key)) return store.get<T>(key);
    return initial instanceof Function ? initial() : initial;
  });
  const current = useRef(value);

  useEffect(() => {
    if (!store || key === null) return;
    store.set(key, current.current);
    return store.hold(key);
  }, [store, key]);

  const set = useCallback(
    (next: Update<T>) => {
      const resolved = next instanceof Function ? next(current.current) : next;
      current.current = resolved;
      if (store && key !== null) store.set(key, resolved);
      setValue(resolved);
    },
    [store, key],
  );
  return [value, set];
}
