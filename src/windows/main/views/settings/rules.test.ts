import { describe, expect, it } from "vitest";
import {
  codeExpiry,
  isWebAddress,
  minutesLeft,
  opacityPercent,
  readPhone,
  readSection,
  readSettingNumber,
} from "./rules";

describe("the stored section", () => {
  it.each([
    ["memory", "memory"],
    ["about", "about"],
    ["nonsense", "general"],
    ["", "general"],
    [null, "general"],
    ["toString", "general"],
  ])("%s opens %s", (stored, section) => {
    expect(readSection(stored)).toBe(section);
  });
});

describe("a number field's text (stored 30, range 5 .. 720)", () => {
  it.each([
    ["3", { kind: "revert" }],
    ["721", { kind: "revert" }],
    ["12.5", { kind: "revert" }],
    ["", { kind: "revert" }],
    ["abc", { kind: "revert" }],
    ["1e2", { kind: "revert" }],
    ["7", { kind: "send", value: 7 }],
    [" 720 ", { kind: "send", value: 720 }],
    ["5", { kind: "send", value: 5 }],
    ["30", { kind: "keep" }],
  ])("%j reads as %j", (text, reading) => {
    expect(readSettingNumber(text, 30, 5, 720)).toEqual(reading);
  });
});

describe("a phone field's text (stored +972501234567)", () => {
  it.each([
    ["+972 50-123-4567", { kind: "keep" }],
    ["+44 20 7946 0958", { kind: "send", value: "+442079460958" }],
    ["", { kind: "send", value: null }],
    ["  - ", { kind: "send", value: null }],
    ["972501234567", { kind: "invalid" }],
    ["+12345", { kind: "invalid" }],
    ["+0123456789", { kind: "invalid" }],
    ["+1234567890123456", { kind: "invalid" }],
  ])("%j reads as %j", (text, reading) => {
    expect(readPhone(text, "+972501234567")).toEqual(reading);
  });

  it("an empty field over no number sends nothing", () => {
    expect(readPhone("", null)).toEqual({ kind: "keep" });
  });
});

describe("minutes a code has left", () => {
  const now = Date.parse("2026-12-16T10:00:00Z");
  it.each([
    ["2026-12-16T10:10:00Z", 10],
    ["2026-12-16T10:00:20Z", 1],
    ["2026-12-16T10:00:00Z", 0],
    ["2026-12-16T09:59:00Z", 0],
    ["not a time", 0],
  ])("expiring at %s: %i", (expiresAt, minutes) => {
    expect(minutesLeft(Date.parse(expiresAt), now)).toBe(minutes);
  });
});

describe("when a code stops working, by this computer's clock", () => {
  const issued = Date.parse("2026-12-16T10:00:00Z");
  const code = { expiresAt: "2026-12-16T10:10:00Z", issuedAt: issued };
  const minute = 60_000;
  it.each([
    ["the clocks agree", issued, issued + 10 * minute],
    ["this clock is ahead by the code's life", issued + 10 * minute, issued + 20 * minute],
    ["this clock is behind by an hour", issued - 60 * minute, issued - 50 * minute],
  ])("%s: ten minutes from when it arrived", (_, receivedAt, expiry) => {
    expect(codeExpiry(code, receivedAt)).toBe(expiry);
    expect(minutesLeft(codeExpiry(code, receivedAt), receivedAt + 3000)).toBe(10);
  });

  it("without the server's time of issue, its expiry as it stands", () => {
    expect(codeExpiry({ ...code, issuedAt: null }, issued + 10 * minute)).toBe(issued + 10 * minute);
  });
});

describe("the calendar's approval address", () => {
  it.each([
    ["https://accounts.example/consent?state=1", true],
    ["http://127.0.0.1:8787/sim/calendar/consent?state=1", true],
    ["file:///etc/passwd", false],
    ["javascript:alert(1)", false],
    ["mailto:a@b.c", false],
    ["not a url", false],
  ])("%s opens: %s", (url, opens) => {
    expect(isWebAddress(url)).toBe(opens);
  });
});

describe("the opacity slider", () => {
  it.each([
    [0.65, 65],
    [0.4, 40],
    [0.2, 40],
    [1, 100],
  ])("%s shows %i %%", (opacity, percent) => {
    expect(opacityPercent(opacity)).toBe(percent);
  });
});
