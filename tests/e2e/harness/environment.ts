// What the run provides: scripts/test-session starts the display, the bus with
// its keyring and notification service, and the stand-in server once per run.
import path from "node:path";
import { repoRoot } from "../../support/build";

/**
 * The desktop the flows run on: "xvfb" (scripts/test-session's Xvfb and openbox) or
 * "weston" (scripts/wayland-session: a Wayland session, the windows on its Xwayland).
 */
export const testDesktop = process.env.KORVANE_TEST_DESKTOP === "weston" ? "weston" : "xvfb";

/**
 * What the test desktop lets a flow do. Weston's window manager places X11 windows
 * itself (a position asked for is not taken) and frames each in invisible borders,
 * which the window's outer size then counts; headless Weston has no pointer, and
 * its Xwayland fails on pretend clicks (XTEST), so nothing can be clicked or dragged.
 */
export const desktopAllows = {
  placement: testDesktop !== "weston",
  pointer: testDesktop !== "weston",
};

// A second run of the same flows on another desktop keeps its results beside the first's.
const underDesktop = (...folder: string[]) =>
  path.join(repoRoot, "test-results", ...folder, ...(testDesktop === "weston" ? ["weston"] : []));

/** Screenshots and console output of the flows; kept after the run. */
export const resultsRoot = underDesktop("e2e");

/** The gallery's pictures (test-results/gallery, under Weston its folder weston/). */
export const galleryRoot = underDesktop("gallery");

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
