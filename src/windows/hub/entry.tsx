// The hub page: no user interface. Until the hub's services land it only
// reports that it started, which start-up tests can read from the console.
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { getVersion } from "../../shell/app";
import { initialLive } from "../../shared/live-state";

async function start(): Promise<void> {
  const now = new Date();
  const live = initialLive(now, null);
  const version = await getVersion().catch(() => "unknown version");
  console.info(
    `korvane hub ${version} started in window ${currentWindow().label} at ${formatTime(now.toISOString())}` +
      ` (${live.connected ? "connected" : "offline"})`,
  );
}

void start();
