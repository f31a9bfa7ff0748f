// Start-up: from the program's exec to the hub page saying it started, and to every configured page loaded.
import { configuredLabels } from "../tests/support/driven-program";
import { eventually } from "../tests/support/wait";
import { type DrivenKorvane, waitLoaded } from "./lib/korvane";

export interface StartupResult {
  hubReadyMs: number;
  allLoadedMs: number;
}

export async function measureStartup(k: DrivenKorvane): Promise<StartupResult> {
  const loaded = await waitLoaded(k, configuredLabels);
  const hubReady = await eventually("the hub page to start", () => k.hubReadyAt(), { timeout: 60_000 });
  return { hubReadyMs: hubReady - k.execAt, allLoadedMs: Math.max(...Object.values(loaded)) - k.execAt };
}
