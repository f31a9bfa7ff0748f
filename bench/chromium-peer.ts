// The peer: the same built pages as Chromium app windows, one window per page at the same
// sizes, served from 127.0.0.1; its whole process tree's PSS, as for Korvane.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync } from "node:fs";
import { join } from "node:path";
import { repoRoot } from "../tests/support/build";
import { stopProcess } from "../tests/support/processes";
import { eventually, sleep } from "../tests/support/wait";
import { stopGraceMs } from "./lib/korvane";
import { treeMemory } from "./lib/pss";
import { serveFolder } from "./lib/static-server";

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
];

export interface PeerResult {
  fourWindowsMiB: number;
  widgetsShownMiB: number;
  processes: number;
}

export async function measurePeer(root: string, settleMs: number): Promise<PeerResult> {
  const server = await serveFolder(join(repoRoot, "dist"));
  const profile = mkdtempSync(join(root, "chromium-"));
  let browser: ChildProcess | undefined;
  const open = async (window: { page: string; width: number; height: number }) => {
    const path = `/${window.page.split("?")[0]}`;
    const before = server.served.filter((p) => p === path).length;
    const args = [
      ...quietFlags,
      `--user-data-dir=${profile}`,
      `--window-size=${window.width},${window.height}`,
      `--app=${server.origin}/${window.page}`,
    ];
    if (!browser) {
      browser = spawn(chromiumBinary, args, { stdio: "ignore" });
    } else {
      // A later start hands the window over to the running browser and ends.
      spawnSync(chromiumBinary, args, { stdio: "ignore", timeout: 20_000 });
    }
    await eventually(
      `Chromium to load ${window.page}`,
      () => server.served.filter((p) => p === path).length > before,
      { timeout: 30_000 },
    );
  };
  try {
    for (const window of peerWindows.configured) await open(window);
    await sleep(settleMs);
    const fourWindowsMiB = treeMemory(browser!.pid!).totalMiB;
    for (const window of peerWindows.widgets) await open(window);
    await sleep(settleMs);
    const tree = treeMemory(browser!.pid!);
    return { fourWindowsMiB, widgetsShownMiB: tree.totalMiB, processes: tree.processes.length };
  } finally {
    if (browser?.pid) await stopProcess(browser.pid, stopGraceMs);
    await server.close();
  }
}
