// What the run provides: scripts/test-session starts the display, the bus with
// its keyring and notification service, and the stand-in server once per run.
import path from "node:path";
import { repoRoot } from "../../support/build";

/** Screenshots and console output of the flows; kept after the run. */
export const resultsRoot = path.join(repoRoot, "test-results", "e2e");

export interface RunSession {
  /** Where private homes of the flows go; removed with the session. */
  root: string;
  devserverUrl: string;
}

export function runSession(): RunSession {
  const missing = [
    "DISPLAY",
    "DBUS_SESSION_BUS_ADDRESS",
    "KORVANE_TEST_ROOT",
    "KORVANE_DEVSERVER_URL",
  ].filter((name) => !process.env[name]);
  if (missing.length > 0) {
    throw new Error(
      `end-to-end flows run inside scripts/test-session (npm run test:e2e after a build); missing ${missing.join(", ")}`,
    );
  }
  return { root: process.env.KORVANE_TEST_ROOT!, devserverUrl: process.env.KORVANE_DEVSERVER_URL! };
}
