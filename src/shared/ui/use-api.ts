import { useEffect, useState } from "react";
import type { ApiClient, FetchFn } from "../api";
import { createKvStore, storageKeys } from "../platform/kv-store";
import { fetchWithTimeouts, tokenStore } from "../platform/shell-bridge";

/** Where the client's parts come from; the shell's credential store and the shared storage by default. */
export interface ApiSources {
  readToken(): Promise<string | null>;
  readServerUrl(): string | null;
  fetchFn: FetchFn;
}

const kv = createKvStore();

export const shellApiSources: ApiSources = {
  readToken: () => tokenStore.get(),
  readServerUrl: () => kv.get(storageKeys.serverUrl),
  fetchFn: fetchWithTimeouts,
};

/**
 * The server client while the hub says the device is paired, else null. It is
 * built anew on every change of `paired`, once the token has been read; a read
 * that finishes after a later change is dropped. The client's module (and with it zod and
 * every schema) is loaded only then: a page that never makes a client never loads them.
 */
export function useApi(paired: boolean, sources: ApiSources = shellApiSources): ApiClient | null {
  const [client, setClient] = useState<ApiClient | null>(null);
  useEffect(() => {
    setClient(null);
    if (!paired) return;
    let current = true;
    sources.readToken().then(
      async (token) => {
        const serverUrl = sources.readServerUrl();
        if (!current || !token || !serverUrl) return;
        const { ApiClient } = await import("../api");
        if (current) setClient(new ApiClient(serverUrl, token, sources.fetchFn));
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [paired, sources]);
  return client;
}
