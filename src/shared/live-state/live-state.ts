// The hub's live state. For now only its starting value; the reducer over
// connection changes and server events joins it here.

export interface LiveState {
  nowNext: unknown;
  syncedAt: string | null;
  connected: boolean;
  downSince: string | null;
  awaitingGreeting: boolean;
  alert: unknown;
  knownActions: Record<string, unknown[]>;
  resolved: Record<string, number>;
  pulse: number;
  changes: number;
  focusQuestion: { sessionId: string; title: string | null } | null;
}

/** The state before any connection: down since `now`, waiting for the server's greeting. */
export function initialLive(cachedNowNext: unknown, now: Date): LiveState {
  return {
    nowNext: cachedNowNext ?? null,
    syncedAt: null,
    connected: false,
    downSince: now.toISOString(),
    awaitingGreeting: true,
    alert: null,
    knownActions: {},
    resolved: {},
    pulse: 0,
    changes: 0,
    focusQuestion: null,
  };
}
