// Channel round trip: page-to-native calls of a cheap operation, timed one by one in the page.
//
// WebKit gives pages a clock of 1 ms steps, coarser than one call. Each call therefore
// starts on a tick edge, and after it the page counts spins until the next edge; with
// the spins per millisecond measured beside it, that gives the time inside the tick.
import type { DrivenKorvane } from "./lib/korvane";
import { percentile } from "./lib/stats";

export interface ChannelResult {
  calls: number;
  p50Ms: number;
  p99Ms: number;
  meanMs: number;
}

/**
 * The body of an async function of `calls` that gives the samples in ms: `handler` and `message`
 * are expressions for the script message handler and the message it posts. The engine floor runs
 * the same body against its own handler.
 */
export function timedCallsBody(handler: string, message: string): string {
  return `
const handler = ${handler};
const message = ${message};
const now = () => performance.now();
function spinsToEdge() { const t = now(); let spins = 0; while (now() === t) spins++; return spins; }
function spinsPerMs() {
  spinsToEdge();
  const counts = [];
  for (let i = 0; i < 15; i++) counts.push(spinsToEdge());
  counts.sort((a, b) => a - b);
  return counts[counts.length >> 1];
}
for (let i = 0; i < 200; i++) await handler.postMessage(message);
const samples = [];
let perMs = spinsPerMs();
for (let i = 0; i < calls; i++) {
  if (i % 500 === 499) perMs = spinsPerMs();
  spinsToEdge();
  const start = now();
  await handler.postMessage(message);
  const end = now();
  const left = Math.min(1, spinsToEdge() / perMs);
  samples.push(end + 1 - left - start);
}
return samples;`;
}

const korvaneCalls = timedCallsBody(
  "window.webkit.messageHandlers.korvane",
  '({ key: window.__KORVANE__.key, cmd: "app.name", args: {} })',
);

const timedCalls = `
const [calls, done] = arguments;
(async () => { ${korvaneCalls} })().then(done, (err) => done(String(err)));`;

export function channelResult(samples: number[]): ChannelResult {
  return {
    calls: samples.length,
    p50Ms: percentile(samples, 0.5),
    p99Ms: percentile(samples, 0.99),
    meanMs: samples.reduce((a, b) => a + b, 0) / samples.length,
  };
}

export async function measureChannel(k: DrivenKorvane, calls: number): Promise<ChannelResult> {
  await k.switchTo("main");
  const samples = await k.executeAsync<number[] | string>(timedCalls, calls);
  if (typeof samples === "string") throw new Error(`channel: ${samples}`);
  return channelResult(samples);
}
