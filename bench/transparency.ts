// Looks at the widget windows as a user sees them: a screenshot of the whole screen with
// three widgets over a coloured desktop, with and without a compositing manager (xcompmgr,
// when installed). Not part of the timed runs: `npx tsx bench/transparency.ts OUT_FOLDER`
// inside scripts/test-session.
import { spawn, spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { configuredLabels } from "../tests/support/driven-program";
import { sleep } from "../tests/support/wait";
import { DrivenKorvane, freshUser, showWidgets, waitLoaded } from "./lib/korvane";
import { benchWidgets } from "./memory";

const out = process.argv[2] ?? ".";
const root = process.env.KORVANE_TEST_ROOT ?? "/tmp";

function screenshot(name: string): void {
  spawnSync("import", ["-window", "root", join(out, name)]);
  process.stderr.write(`transparency: ${join(out, name)}\n`);
}

spawnSync("xsetroot", ["-solid", "#4a7fb0"]);
const k = await DrivenKorvane.launch(freshUser(root));
try {
  await waitLoaded(k, configuredLabels);
  const labels = await showWidgets(k, benchWidgets);
  for (const [i, label] of labels.entries())
    await k.invoke("window.set_position", { label, x: 60 + i * 380, y: 60 });
  await k.invoke("window.hide", { label: "main" });
  await sleep(1500);
  screenshot("widgets-no-compositor.png");
  if (existsSync("/usr/bin/xcompmgr")) {
    const compositor = spawn("/usr/bin/xcompmgr", [], { stdio: "ignore" });
    await sleep(1500);
    screenshot("widgets-composited.png");
    compositor.kill();
  } else {
    process.stderr.write("transparency: xcompmgr is not installed; no composited screenshot\n");
  }
} finally {
  await k.stop();
}
