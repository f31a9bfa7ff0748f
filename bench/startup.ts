// Start-up: from the program's exec to the hub page saying it started, and to every configured page loaded.
import { configuredLabels, type DrivenKorvane, waitLoaded } from "./lib/korvane";
import { until } from "./lib/wait";

export interface StartupResult {
  hubReadyMs: number;
  allLoadedMs: number;
}

export async function measureStartup(k: DrivenKorvane): Promise<StartupResult> {
  const loaded = await waitLoaded(k, configuredLabels);
  const hubReady = await until("the hub page to start", () => k.hubReadyAt(), 60_000);
  return { hubReadyMs: hubReady - k.execAt, allLoadedMs: Math.max(...Object.values(loaded)) - k.execAt };
}
