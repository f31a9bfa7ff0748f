import { useRef } from "react";

/**
 * The value as of the latest render, for work that ends later (a save) to see
 * what is shown now, such as text typed while it ran.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const latest = useRef(value);
  latest.current = value;
  return latest;
}
