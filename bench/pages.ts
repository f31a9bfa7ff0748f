// Where the memory goes, page by page: what one more window of each page costs in private
// memory (USS), split by process (the UI process, the one web process, the network process),
// and the scripts each page loads. Not part of `make bench`: the architecture notes' table
// comes from it. Inside scripts/test-session:
//
//   npx tsx bench/pages.ts [--repeats N] [--settle MS]
//
// A window of main, capture or alert is taken away and made again with the configured options
// (shown, at its size); a widget is turned on alone through the hub and off again. Each cost is
// the reading with the window less the reading without it, after the pages had `settle` ms.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { mkdtempSync } from "node:fs";
import { tmpdir, loadavg } from "node:os";
import { repoRoot } from "../tests/support/build";
import { configuredLabels } from "../tests/support/driven-program";
import { sleep } from "../tests/support/wait";
import { DrivenKorvane, freshUser, showWidgets, waitLoaded, widgetKinds, widgetLabel } from "./lib/korvane";
import { median } from "./lib/stats";

const { values: options } = parseArgs({
  options: { repeats: { type: "string", default: "3" }, settle: { type: "string", default: "3000" } },
});
const repeats = Number(options.repeats);
const settleMs = Number(options.settle);
const root = mkdtempSync(join(process.env.KORVANE_TEST_ROOT ?? tmpdir(), "pages-"));
const log = (text: string) => process.stderr.write(`pages: ${text}\n`);

type ByProcess = Record<"ui" | "web" | "network" | "total", number>;

function read(k: DrivenKorvane): ByProcess {
  const tree = k.memory();
  const of = (name: string) =>
    tree.processes.filter((p) => p.name === name).reduce((s, p) => s + p.ussMiB, 0);
  return {
    ui: of("korvane-shell"),
    web: of("WebKitWebProcess"),
    network: of("WebKitNetworkProcess"),
    total: tree.ussMiB,
  };
}

const minus = (a: ByProcess, b: ByProcess): ByProcess => ({
  ui: a.ui - b.ui,
  web: a.web - b.web,
  network: a.network - b.network,
  total: a.total - b.total,
});

async function settled(k: DrivenKorvane): Promise<ByProcess> {
  await sleep(settleMs);
  return read(k);
}

interface Config {
  label: string;
  url: string;
  width: number;
  height: number;
  [option: string]: unknown;
}

function configuredWindows(): Config[] {
  const config = JSON.parse(readFileSync(join(repoRoot, "native", "app.config.json"), "utf8")) as {
    windows: Config[];
  };
  return config.windows;
}

/** The scripts a page loads (its entry and the chunks it preloads), raw KiB. */
function scriptsOf(page: string): { names: string[]; kib: number } {
  const html = readFileSync(join(repoRoot, "dist", page), "utf8");
  const files = [...html.matchAll(/(?:src|href)="\/assets\/([^"]+\.js)"/g)].map((m) => m[1]!);
  const kib =
    files.reduce((sum, f) => sum + readFileSync(join(repoRoot, "dist", "assets", f)).length, 0) / 1024;
  return { names: files.map((f) => f.replace(/-[\w-]{8}\.js$/, "")), kib };
}

/** The window's page, the DOM it holds (elements) once loaded. */
async function domElements(k: DrivenKorvane, label: string): Promise<number> {
  await k.switchTo(label);
  return k.execute<number>("return document.getElementsByTagName('*').length;");
}

async function windowCost(
  k: DrivenKorvane,
  config: Config,
): Promise<{ cost: ByProcess; hidden: ByProcess; dom: number }> {
  await k.switchTo("hub");
  await k.invoke("window.destroy", { label: config.label });
  const without = await settled(k);
  const { label, url, width, height } = config;
  await k.switchTo("hub");
  await k.invoke("window.create", {
    label,
    url,
    width,
    height,
    visible: false,
    decorations: config.decorations ?? true,
  });
  await waitLoaded(k, [label]);
  const hidden = minus(await settled(k), without);
  await k.switchTo("hub");
  await k.invoke("window.show", { label });
  const cost = minus(await settled(k), without);
  const dom = await domElements(k, label);
  await k.switchTo("hub");
  await k.invoke("window.hide", { label });
  return { cost, hidden, dom };
}

async function widgetCost(
  k: DrivenKorvane,
  kind: (typeof widgetKinds)[number],
): Promise<{ cost: ByProcess; dom: number }> {
  await showWidgets(k, []);
  const without = await settled(k);
  await showWidgets(k, [kind]);
  const cost = minus(await settled(k), without);
  const dom = await domElements(k, widgetLabel(kind));
  return { cost, dom };
}

const fmt = (n: number) => n.toFixed(1);
const medianOf = (list: ByProcess[]): ByProcess => ({
  ui: median(list.map((c) => c.ui)),
  web: median(list.map((c) => c.web)),
  network: median(list.map((c) => c.network)),
  total: median(list.map((c) => c.total)),
});

async function main(): Promise<void> {
  log(
    `load average at start: ${loadavg()
      .map((l) => l.toFixed(2))
      .join(" ")}`,
  );
  const env = { ...freshUser(root), KORVANE_CONSOLE: "1" };
  const k = await DrivenKorvane.launch(env);
  const rows: string[] = [];
  try {
    await waitLoaded(k, configuredLabels);
    await k.waitForHub();
    await showWidgets(k, []);
    const base = await settled(k);
    log(
      `4 windows: UI ${fmt(base.ui)}, web ${fmt(base.web)}, network ${fmt(base.network)}, total ${fmt(base.total)} MiB USS`,
    );
    const windows = configuredWindows().filter((w) => w.label !== "hub");
    for (const w of windows) {
      const costs = [];
      const hiddens = [];
      let dom = 0;
      for (let i = 0; i < repeats; i++) {
        const r = await windowCost(k, w);
        costs.push(r.cost);
        hiddens.push(r.hidden);
        dom = r.dom;
      }
      const c = medianOf(costs);
      const h = medianOf(hiddens);
      const s = scriptsOf(w.url);
      rows.push(
        `| ${w.label} (${w.width}×${w.height}) | ${s.names.join(", ")} | ${fmt(s.kib)} | ${dom} | ${fmt(h.total)} | ${fmt(c.total)} | ${fmt(c.ui)} | ${fmt(c.web)} | ${fmt(c.network)} |`,
      );
      log(rows.at(-1)!);
    }
    for (const kind of widgetKinds) {
      const costs = [];
      let dom = 0;
      for (let i = 0; i < repeats; i++) {
        const r = await widgetCost(k, kind);
        costs.push(r.cost);
        dom = r.dom;
      }
      const c = medianOf(costs);
      const s = scriptsOf("widget.html");
      rows.push(
        `| widget ${kind} | ${s.names.join(", ")} | ${fmt(s.kib)} | ${dom} |  | ${fmt(c.total)} | ${fmt(c.ui)} | ${fmt(c.web)} | ${fmt(c.network)} |`,
      );
      log(rows.at(-1)!);
    }
    await showWidgets(k, []);
  } finally {
    await k.stop();
  }
  const hub = scriptsOf("hub.html");
  const table = [
    "| window | scripts | KiB | DOM elements | USS hidden | USS shown | UI | web | network |",
    "|---|---|---|---|---|---|---|---|---|",
    `| hub (not repeated) | ${hub.names.join(", ")} | ${fmt(hub.kib)} |  |  |  |  |  |  |`,
    ...rows,
    "",
    `load average at end: ${loadavg()
      .map((l) => l.toFixed(2))
      .join(" ")}`,
  ];
  process.stdout.write(`${table.join("\n")}\n`);
}

main().then(
  () => process.exit(0),
  (err: unknown) => {
    log(`failed: ${err instanceof Error ? (err.stack ?? err.message) : String(err)}`);
    process.exit(1);
  },
);
