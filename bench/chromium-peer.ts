// The peer: the same built pages as Chromium app windows, one window per page at the same
// sizes, served from 127.0.0.1 with a page-side stand-in of the shell (peer/page-shell.ts),
// so that they run and render as they do in Korvane; its whole process tree's memory, as
// for Korvane, and a picture of its main window.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { createWriteStream, existsSync, mkdtempSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { buildSync } from "esbuild";
import { repoRoot } from "../tests/support/build";
import { processTree, stopTree } from "../tests/support/processes";
import { eventually, sleep } from "../tests/support/wait";
import { captureWindow } from "../tests/e2e/harness/desktop";
import { stopGraceMs } from "./lib/korvane";
import { treeMemory } from "./lib/memory";
import { reading, type Reading } from "./memory";
import { serveFolder } from "./lib/static-server";
import { moveWindow, resizeWindow, visibleWindows } from "./lib/x11";

export const chromiumBinary = "/usr/bin/chromium";

export function haveChromium(): boolean {
  return existsSync(chromiumBinary);
}

/** The configured windows and the bench's three widgets, with the sizes Korvane gives them. */
export const peerWindows = {
  configured: [
    { page: "hub.html", width: 200, height: 100 },
    { page: "index.html", width: 900, height: 640 },
    { page: "capture.html", width: 600, height: 88 },
    { page: "alert.html", width: 480, height: 220 },
  ],
  widgets: [
    { page: "widget.html?kind=today", width: 300, height: 230 },
    { page: "widget.html?kind=focus", width: 300, height: 250 },
    { page: "widget.html?kind=capture", width: 320, height: 104 },
  ],
};

// Without the background-networking switches Chromium keeps calling out to a network this
// machine does not have; the rest keep it from doing first-run and sync work.
const quietFlags = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--password-store=basic",
  // The pages say they are Hebrew while the signed-out screen is in English: no translation offer over them.
  "--disable-features=Translate",
  // The pages' console on standard error, to tell pages that failed from pages that ran.
  "--enable-logging=stderr",
  "--v=0",
];

function appVersion(): string {
  const config = JSON.parse(readFileSync(join(repoRoot, "native", "app.config.json"), "utf8")) as {
    identity: { version: string };
  };
  return config.identity.version;
}

/** The stand-in of the shell as one classic script. */
function pageShellScript(): string {
  const built = buildSync({
    entryPoints: [join(repoRoot, "bench", "peer", "page-shell.ts")],
    bundle: true,
    format: "iife",
    // The version the pages show, as Korvane's shell answers it.
    define: { KORVANE_PEER_VERSION: JSON.stringify(appVersion()) },
    target: "es2022",
    write: false,
  });
  return built.outputFiles[0]!.text;
}

export interface PeerResult {
  fourWindows: Reading;
  widgetsShown: Reading;
  processes: number;
  /** Errors the pages wrote to their console. */
  pageErrors: string[];
}

/** The console errors of the pages in Chromium's log. */
export function pageErrorsIn(log: string): string[] {
  return log
    .split("\n")
    .filter((line) => /:CONSOLE\(\d+\)\]/.test(line) && /error|unavailable|uncaught/i.test(line));
}

export async function measurePeer(root: string, settleMs: number, screenshot?: string): Promise<PeerResult> {
  const server = await serveFolder(join(repoRoot, "dist"), pageShellScript());
  const profile = mkdtempSync(join(root, "chromium-"));
  const logFile = join(profile, "chromium.log");
  let browser: ChildProcess | undefined;
  const shown = new Set<string>();
  /** Opens the page in a window of its size; gives the window's id. */
  const open = async (window: { page: string; width: number; height: number }): Promise<string> => {
    const path = `/${window.page.split("?")[0]}`;
    const before = server.served.filter((p) => p === path).length;
    const args = [
      ...quietFlags,
      `--user-data-dir=${profile}`,
      `--window-size=${window.width},${window.height}`,
      `--app=${server.origin}/${window.page}`,
    ];
    if (!browser) {
      browser = spawn(chromiumBinary, args, { stdio: ["ignore", "ignore", "pipe"] });
      browser.stderr!.pipe(createWriteStream(logFile));
    } else {
      // A later start hands the window over to the running browser and ends.
      spawnSync(chromiumBinary, args, { stdio: "ignore", timeout: 20_000 });
    }
    await eventually(
      `Chromium to load ${window.page}`,
      () => server.served.filter((p) => p === path).length > before,
      { timeout: 30_000 },
    );
    // Chromium sizes only its first window by the switch; a handed-over one gets the first one's size.
    const id = await eventually(
      `the window of ${window.page}`,
      async () => (await visibleWindows(browser!.pid!)).find((w) => !shown.has(w)),
      { timeout: 30_000 },
    );
    shown.add(id);
    await resizeWindow(id, window);
    return id;
  };
  try {
    const ids = [];
    for (const window of peerWindows.configured) ids.push(await open(window));
    await sleep(settleMs);
    const fourWindows = reading(treeMemory(browser!.pid!));
    if (screenshot) {
      // Korvane shows the main window alone; here every window is on screen, so it moves clear of the others.
      const main = ids[peerWindows.configured.findIndex((w) => w.page === "index.html")]!;
      await moveWindow(main, { x: 1000, y: 0 });
      await sleep(500);
      await captureWindow(main, screenshot);
    }
    for (const window of peerWindows.widgets) await open(window);
    await sleep(settleMs);
    const tree = treeMemory(browser!.pid!);
    return {
      fourWindows,
      widgetsShown: reading(tree),
      processes: tree.processes.length,
      pageErrors: pageErrorsIn(readFileSync(logFile, "utf8")),
    };
  } finally {
    if (browser?.pid) await stopTree(processTree(browser.pid), stopGraceMs);
    await server.close();
  }
}
