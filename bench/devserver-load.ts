// The stand-in server under load: N clients each sign in (a real password hash,
// as `make run` makes them) and then create tasks as fast as they get answers,
// for S seconds. Prints the latency percentiles and the errors.
//
// Usage: npx tsx bench/devserver-load.ts [--clients 50] [--seconds 30]
// (the stand-in server must be built: make program)
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { parseArgs } from "node:util";
import { repoRoot } from "../tests/support/build";
import { percentile } from "./lib/stats";

const { values } = parseArgs({
  options: { clients: { type: "string", default: "50" }, seconds: { type: "string", default: "30" } },
});
const clients = Number(values.clients);
const seconds = Number(values.seconds);
const password = "correct horse battery staple";

interface Sample {
  kind: "sign-in" | "task";
  ms: number;
  status: number;
}

async function startServer(data: string): Promise<{ url: string; stop: () => void }> {
  const binary = join(repoRoot, process.env.BUILD ?? "build", "devserver", "korvane-devserver");
  const server = spawn(binary, ["--port", "0", "--data", data], { stdio: ["ignore", "pipe", "inherit"] });
  const lines = createInterface({ input: server.stdout! });
  const url = await new Promise<string>((resolve, reject) => {
    lines.on("line", (line) => /^http:\/\/127\.0\.0\.1:\d+$/.test(line) && resolve(line));
    server.once("exit", (code) => reject(new Error(`the stand-in server ended (${code})`)));
  });
  return { url, stop: () => server.kill("SIGTERM") };
}

async function post(
  url: string,
  path: string,
  body: unknown,
  token?: string,
): Promise<{ status: number; json: unknown }> {
  const headers: Record<string, string> = { "content-type": "application/json" };
  if (token) headers.authorization = `Bearer ${token}`;
  const reply = await fetch(`${url}/api/v1${path}`, { method: "POST", headers, body: JSON.stringify(body) });
  const text = await reply.text();
  return { status: reply.status, json: text ? JSON.parse(text) : null };
}

async function client(url: string, n: number, until: number, samples: Sample[]): Promise<void> {
  const email = `load-${n}@example.com`;
  const device = { deviceName: `Load ${n}`, deviceKind: "desktop" };
  let started = performance.now();
  const signedIn = await post(url, "/auth/sign-in", { email, password, ...device });
  samples.push({ kind: "sign-in", ms: performance.now() - started, status: signedIn.status });
  const token = (signedIn.json as { token?: string } | null)?.token;
  if (!token) return;
  for (let i = 0; performance.now() < until; i++) {
    started = performance.now();
    const created = await post(url, "/tasks", { title: `Task ${i} of client ${n}` }, token);
    samples.push({ kind: "task", ms: performance.now() - started, status: created.status });
  }
}

function summary(kind: string, all: readonly Sample[]) {
  const ms = all.map((s) => s.ms);
  const errors = all.filter((s) => s.status >= 400 || s.status === 0).length;
  const f = (v: number) => v.toFixed(1);
  return `| ${kind} | ${all.length} | ${f(percentile(ms, 0.5))} | ${f(percentile(ms, 0.99))} | ${f(Math.max(...ms))} | ${errors} |`;
}

async function main(): Promise<void> {
  const data = mkdtempSync(join(tmpdir(), "devserver-load-"));
  const server = await startServer(data);
  try {
    // The accounts exist before the clock starts.
    for (let n = 0; n < clients; n++) {
      const made = await post(server.url, "/auth/sign-up", {
        email: `load-${n}@example.com`,
        password,
        deviceName: "Setup",
        deviceKind: "desktop",
      });
      if (made.status !== 201) throw new Error(`sign-up ${n}: HTTP ${made.status}`);
    }
    const samples: Sample[] = [];
    const until = performance.now() + seconds * 1000;
    await Promise.all(Array.from({ length: clients }, (_, n) => client(server.url, n, until, samples)));
    const signIns = samples.filter((s) => s.kind === "sign-in");
    const tasks = samples.filter((s) => s.kind === "task");
    console.log(`${clients} clients, ${seconds} s, ${(tasks.length / seconds).toFixed(0)} tasks/s`);
    console.log("| requests | count | p50 ms | p99 ms | max ms | errors |\n|---|---|---|---|---|---|");
    console.log(summary("sign-in", signIns));
    console.log(summary("create task", tasks));
    console.log(summary("all", samples));
    const p99 = percentile(
      samples.map((s) => s.ms),
      0.99,
    );
    const errors = samples.filter((s) => s.status >= 400).length;
    if (p99 >= 2000 || errors > 0) process.exitCode = 1;
  } finally {
    server.stop();
    rmSync(data, { recursive: true, force: true });
  }
}

main().catch((err: unknown) => {
  console.error(`devserver load: ${err instanceof Error ? err.message : String(err)}`);
  process.exit(1);
});
