// Event fan-out: one broadcast from the hub page until the listener of every open window has run.
import { eventually, sleep } from "../tests/support/wait";
import type { DrivenKorvane } from "./lib/korvane";
import { median } from "./lib/stats";

const event = "bench:fanout";

// Each page notes, by broadcast number, the wall-clock time its listener ran.
const installListener = `
const [event, done] = arguments;
if (!window.__benchHeard) {
  window.__benchHeard = {};
  window.addEventListener("korvane:message", (e) => {
    const m = e.detail;
    if (m && m.kind === "event" && m.event === event) window.__benchHeard[m.payload.n] = performance.timeOrigin + performance.now();
  });
}
window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd: "event.listen", args: { event } })
  .then(() => done(null), (err) => done(String(err && err.message)));`;

const broadcast = `
const [event, n, done] = arguments;
const sentAt = performance.timeOrigin + performance.now();
window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd: "event.emit", args: { event, payload: { n } } })
  .then(() => done(sentAt), (err) => done(String(err && err.message)));`;

let broadcasts = 0;

/** The median over `times` broadcasts of the time until the last of `labels` heard it, in ms. */
export async function measureFanout(
  k: DrivenKorvane,
  labels: readonly string[],
  times: number,
): Promise<number> {
  for (const label of labels) {
    await k.switchTo(label);
    const failed = await k.executeAsync<string | null>(installListener, event);
    if (failed) throw new Error(`fan-out listener in ${label}: ${failed}`);
  }
  const spans: number[] = [];
  for (let i = 0; i < times; i++) {
    const n = ++broadcasts;
    await k.switchTo("hub");
    const sentAt = await k.executeAsync<number | string>(broadcast, event, n);
    if (typeof sentAt === "string") throw new Error(`fan-out broadcast: ${sentAt}`);
    await sleep(100);
    let last = 0;
    for (const label of labels) {
      await k.switchTo(label);
      const heard = await eventually(
        `${label} to hear broadcast ${n}`,
        () => k.execute<number | null>("return (window.__benchHeard || {})[arguments[0]] || null;", n),
        { timeout: 20_000 },
      );
      last = Math.max(last, heard);
    }
    spans.push(last - sentAt);
  }
  return median(spans);
}
