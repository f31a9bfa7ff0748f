import { describe, expect, it } from "vitest";
import { cpuSpent, statCpuSeconds } from "./cpu";

describe("processor time", () => {
  it.each([
    // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime ...
    ["a plain name", "41 (korvane) S 1 41 41 0 -1 4194560 900 0 3 0 250 75 0 0 20 0", 3.25],
    ["a name with spaces and parentheses", "7 (Web (Content) 1) R 6 7 7 0 -1 0 0 0 0 0 12 8 0 0", 0.2],
    ["a process gone before it was read", "", 0],
  ])("%s", (_, stat, seconds) => {
    expect(statCpuSeconds(stat)).toBeCloseTo(seconds, 6);
  });

  it("counts what each kind of process spent between two readings, a new process whole", () => {
    const before = [
      { pid: 1, name: "korvane", seconds: 10 },
      { pid: 2, name: "WebKitWebProcess", seconds: 4 },
    ];
    const after = [
      { pid: 1, name: "korvane", seconds: 10.5 },
      { pid: 2, name: "WebKitWebProcess", seconds: 5 },
      { pid: 3, name: "WebKitWebProcess", seconds: 0.25 },
    ];
    expect(cpuSpent(before, after)).toEqual({ korvane: 0.5, WebKitWebProcess: 1.25 });
  });
});
