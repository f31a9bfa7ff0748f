// What a failed flow leaves behind in test-results/: the screen, every window of
// the program that is on screen, and its console.
import fs from "node:fs";
import path from "node:path";
import { captureScreen } from "./desktop";
import type { Korvane } from "./korvane";

export function slug(text: string): string {
  return (
    text
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, "-")
      .replace(/^-|-$/g, "")
      .slice(0, 80) || "unnamed"
  );
}

/** Saves the evidence of a failure into `dir`; never throws (a failure is being reported already). */
export async function saveFailure(dir: string, app: Korvane | null, driverLog: string | null): Promise<void> {
  const attempt = async (what: string, work: () => Promise<unknown> | unknown) => {
    try {
      await work();
    } catch (err) {
      fs.appendFileSync(path.join(dir, "artifacts-missing.txt"), `${what}: ${(err as Error).message}\n`);
    }
  };
  fs.mkdirSync(dir, { recursive: true });
  await attempt("screen", () => captureScreen(path.join(dir, "screen.png")));
  if (app) {
    await attempt("windows", async () => {
      for (const window of await app.x11Windows()) {
        if (window.viewable) await app.screenshotInto(dir, window.label);
      }
    });
    await attempt("console", () => fs.writeFileSync(path.join(dir, "console.txt"), app.stderr()));
  }
  if (driverLog)
    await attempt("driver log", () => fs.copyFileSync(driverLog, path.join(dir, "webdriver.log")));
}
