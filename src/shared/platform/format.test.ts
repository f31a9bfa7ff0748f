import { describe, expect, it } from "vitest";
import { formatDuration, formatTime } from "./format";

describe("formatDuration", () => {
  it.each([
    [-5, "0:00"],
    [0, "0:00"],
    [59.9, "0:59"],
    [65, "1:05"],
    [725, "12:05"],
    [3599, "59:59"],
    [3600, "1:00:00"],
    [36061, "10:01:01"],
  ])("%s s gives %s", (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });
});

describe("formatTime", () => {
  it.each([
    ["2025-03-01T09:15:00Z", "UTC", "09:15"],
    ["2025-03-01T00:05:00Z", "UTC", "00:05"],
    ["2025-03-01T23:59:00+02:00", "Asia/Jerusalem", "23:59"],
    ["2025-03-01T09:15:00Z", "Asia/Jerusalem", "11:15"],
  ])("%s in %s is %s", (iso, zone, text) => {
    expect(formatTime(iso, zone)).toBe(text);
  });

  it("fails on a text that is not a time", () => {
    expect(() => formatTime("not a time", "UTC")).toThrow(RangeError);
  });
});
