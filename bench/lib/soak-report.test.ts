import { describe, expect, it } from "vitest";
import { parseTargets, summariseSnapshot } from "./inspector";
import { growthOver, processNames, type SoakSample, slope, soakTable } from "./soak-report";
import { cpuSecondsOf, type ProcessSample, privateByKind } from "./tree-sample";

const none = { heap: 0, anonymous: 0, "shared-memory": 0, file: 0, other: 0 };

function process(pid: number, name: string, ussMiB: number, anonymous = 0): ProcessSample {
  return {
    pid,
    name,
    ussMiB,
    pssMiB: ussMiB + 1,
    fds: 10,
    cpuSeconds: ussMiB,
    privateByKind: { ...none, anonymous },
  };
}

const sample = (minute: number, phase: "load" | "idle", web: number): SoakSample => ({
  minute,
  phase,
  loadAverage: [0.5, 0.4, 0.3],
  processes: [process(1, "korvane-shell", 40), process(2, "WebKitWebProcess", web, web)],
  scriptHeapMiB: web / 4,
  engine: null,
});

describe("soak figures", () => {
  it("fits a line through the samples", () => {
    expect(slope([{ x: 0, y: 1 }])).toBe(0);
    expect(slope([0, 1, 2, 3].map((x) => ({ x, y: 5 + 2 * x })))).toBeCloseTo(2);
  });

  it("gives each process's growth per hour over a stretch, and where it lives", () => {
    const samples = [0, 10, 20, 30].map((m) => sample(m, m <= 20 ? "load" : "idle", 100 + m));
    const [shell, web] = growthOver(samples, { label: "load", fromMinute: 10, toMinute: 20 });
    expect(shell).toMatchObject({ process: "korvane-shell", ussPerHour: 0, ussChange: 0 });
    expect(web!.ussPerHour).toBeCloseTo(60);
    expect(web!.ussChange).toBeCloseTo(10);
    expect(web!.privateChange.anonymous).toBeCloseTo(10);
  });

  it("adds the pid to a name only where a program runs more than once", () => {
    const two = sample(0, "load", 100);
    two.processes.push(process(3, "WebKitWebProcess", 20));
    // A process that came later is named too.
    const later = { ...sample(1, "load", 100), processes: [process(4, "WebKitNetworkProcess", 11)] };
    expect([...processNames([two, later])]).toEqual([
      [1, "korvane-shell"],
      [2, "WebKitWebProcess 2"],
      [3, "WebKitWebProcess 3"],
      [4, "WebKitNetworkProcess"],
    ]);
  });

  it("tables every step and the end of each phase, with the CPU share between rows", () => {
    const samples = [0, 5, 10, 13, 15, 17].map((m) => sample(m, m <= 13 ? "load" : "idle", 100 + m * 6));
    const rows = soakTable(samples, 10).split("\n").slice(2);
    expect(rows.map((r) => r.split(" | ")[0]!.slice(2))).toEqual(["0", "10", "13", "17"]);
    // From minute 13 to 17 the web process used 24 s of CPU time: 10 % of a core.
    expect(rows[3]).toContain("| 202.0 | 50.5 | 244.0 | 20 | 10.0 |");
  });

  it("reads private memory by kind of mapping, and CPU time, from /proc texts", () => {
    const smaps = [
      "00400000-00452000 r-xp 00000000 08:02 173521 /usr/lib/libfoo.so",
      "Private_Clean:      1024 kB",
      "01000000-02000000 rw-p 00000000 00:00 0 [heap]",
      "Private_Dirty:      2048 kB",
      "7f0000000000-7f0001000000 rw-p 00000000 00:00 0 ",
      "Private_Dirty:      3072 kB",
      "7f1000000000-7f1001000000 rw-s 00000000 00:01 9 /memfd:shm (deleted)",
      "Private_Dirty:      1024 kB",
      "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0 [stack]",
      "Private_Dirty:       512 kB",
    ].join("\n");
    expect(privateByKind(smaps)).toEqual({ file: 1, heap: 2, anonymous: 3, "shared-memory": 1, other: 0.5 });
    expect(cpuSecondsOf("42 (Web Content (x)) S 1 2 3 4 5 6 7 8 9 10 250 150 0 0")).toBe(4);
  });

  it("reads the inspector's targets and a heap snapshot's totals by class", () => {
    const html = `<tbody><tr><td class="data"><div class="targetname">hub</div><div class="targeturl">korvane://localhost/hub.html</div></td><td class="input"><input type="button" value="Inspect" onclick="window.open('Main.html?ws=' + window.location.host + '/socket/1/1/WebPage', '_blank');"></td></tr></tbody>`;
    expect(parseTargets(html)).toEqual([
      { name: "hub", url: "korvane://localhost/hub.html", socketPath: "/socket/1/1/WebPage" },
    ]);
    const snapshot = JSON.stringify({
      nodes: [1, 100, 0, 0, 2, 50, 1, 0, 3, 25, 0, 0],
      nodeClassNames: ["Object", "string"],
    });
    const summary = summariseSnapshot(snapshot);
    expect(summary.totalBytes).toBe(175);
    expect(summary.byClass.get("Object")).toEqual({ count: 2, bytes: 125 });
  });
});
