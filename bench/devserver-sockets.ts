// The stand-in server's memory over live-socket cycles: one account opens its live
// socket, takes the greeting and closes it, N times, M sockets at a time (as the
// program's web views connect: compression offered). Prints the server's resident
// memory and open descriptors every tenth of the run. Fails when the memory grows past
// a bound over the whole run (what sockets leave behind once closed), or past a small
// one after the first fifth, the allocator's own warm-up (a leak per socket).
//
// Usage: npx tsx bench/devserver-sockets.ts [--cycles 5000] [--in-flight 100]
//        [--bound-mib 4] [--leak-bound-mib 1]
// (the stand-in server must be built: make program)
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { parseArgs } from "node:util";
import WebSocket from "ws";
import { repoRoot } from "../tests/support/build";

const { values } = parseArgs({
  options: {
    cycles: { type: "string", default: "5000" },
    "in-flight": { type: "string", default: "100" },
    "bound-mib": { type: "string", default: "4" },
    "leak-bound-mib": { type: "string", default: "1" },
  },
});
const cycles = Number(values.cycles);
const inFlight = Math.max(1, Number(values["in-flight"]));
const boundMib = Number(values["bound-mib"]);
const leakBoundMib = Number(values["leak-bound-mib"]);
const every = Math.max(1, Math.round(cycles / 10));
const warmUp = Math.max(1, Math.floor(cycles / 5));

async function startServer(data: string) {
  const binary = join(repoRoot, process.env.BUILD ?? "build", "devserver", "korvane-devserver");
  const server = spawn(binary, ["--port", "0", "--data", data], { stdio: ["ignore", "pipe", "inherit"] });
  const ended = new Promise<void>((resolve) => server.once("exit", () => resolve()));
  const lines = createInterface({ input: server.stdout! });
  const url = await new Promise<string>((resolve, reject) => {
    lines.on("line", (line) => /^http:\/\/127\.0\.0\.1:\d+$/.test(line) && resolve(line));
    server.once("exit", (code) => reject(new Error(`the stand-in server ended (${code})`)));
  });
  return {
    url,
    pid: server.pid!,
    stop: () => {
      server.kill("SIGTERM");
      return ended;
    },
  };
}

/** Resident memory (MiB) and open descriptors of a process. */
function usage(pid: number) {
  const rss = Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1]) / 1024;
  return { rss, fds: readdirSync(`/proc/${pid}/fd`).length };
}

/** Opens the live socket, waits for its greeting, closes it and waits for the close. */
function cycle(url: string, token: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`${url.replace(/^http/, "ws")}/api/v1/ws`, {
      headers: { authorization: `Bearer ${token}` },
      handshakeTimeout: 10_000,
    });
    socket.once("message", () => socket.close(1000));
    socket.once("close", () => resolve());
    socket.once("error", reject);
  });
}

async function main(): Promise<void> {
  const data = mkdtempSync(join(tmpdir(), "devserver-sockets-"));
  const server = await startServer(data);
  try {
    const reply = await fetch(`${server.url}/api/v1/auth/sign-up`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({
        email: "sockets@example.com",
        password: "correct horse battery staple",
        deviceName: "Bench",
        deviceKind: "desktop",
      }),
    });
    const { token } = (await reply.json()) as { token: string };
    console.log(
      `${cycles} cycles, ${inFlight} sockets at a time; load average ${loadavg()
        .map((l) => l.toFixed(2))
        .join(", ")}`,
    );
    console.log("| cycles | RSS (MiB) | open descriptors |\n|---|---|---|");
    const row = (n: number) => {
      const u = usage(server.pid);
      console.log(`| ${n} | ${u.rss.toFixed(1)} | ${u.fds} |`);
      return u.rss;
    };
    const before = row(0);
    let afterWarmUp = 0;
    let last = 0;
    let started = 0;
    let done = 0;
    const worker = async () => {
      while (started < cycles) {
        started++;
        await cycle(server.url, token);
        done++;
        if (done === warmUp) afterWarmUp = usage(server.pid).rss;
        if (done % every === 0 || done === cycles) last = row(done);
      }
    };
    await Promise.all(Array.from({ length: Math.min(inFlight, cycles) }, worker));
    const growth = last - before;
    const leak = last - afterWarmUp;
    console.log(`growth over the run: ${growth.toFixed(1)} MiB (bound ${boundMib} MiB)`);
    console.log(`growth after ${warmUp} cycles: ${leak.toFixed(1)} MiB (bound ${leakBoundMib} MiB)`);
    if (growth > boundMib || leak > leakBoundMib) process.exitCode = 1;
    console.log(
      `load average at the end ${loadavg()
        .map((l) => l.toFixed(2))
        .join(", ")}`,
    );
  } finally {
    await server.stop();
    rmSync(data, { recursive: true, force: true });
  }
}

main().catch((err: unknown) => {
  console.error(`devserver sockets: ${err instanceof Error ? err.message : String(err)}`);
  process.exit(1);
});
