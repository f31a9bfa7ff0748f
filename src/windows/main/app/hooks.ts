// Hooks the shell keeps until the UI kit provides them.

import { useEffect, useRef, useState } from "react";
import { ApiClient } from "../../../shared/api";
import { storageKeys, createKvStore } from "../../../shared/platform/kv-store";
import { fetchWithTimeouts, tokenStore } from "../../../shared/platform/shell-bridge";

/** A client from the stored token and server URL while signed in; null otherwise and until read. */
export function useApi(paired: boolean): ApiClient | null {
  const [api, setApi] = useState<ApiClient | null>(null);
  useEffect(() => {
    setApi(null);
    if (!paired) return;
    let current = true;
    tokenStore.get().then(
      (token) => {
        const serverUrl = createKvStore().get(storageKeys.serverUrl);
        if (current && token && serverUrl) setApi(new ApiClient(serverUrl, token, fetchWithTimeouts));
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [paired]);
  return api;
}

/** The value once it stayed unchanged for `ms`; the first value at once. */
export function useDebounced<T>(value: T, ms: number): T {
  const [settled, setSettled] = useState(value);
  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    const timer = setTimeout(() => setSettled(value), ms);
    return () => clearTimeout(timer);
  }, [value, ms]);
  return settled;
}
