import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { NowItem, NowNext } from "../model";
import { nowNext as nowNextFixture } from "../../testing/model-fixtures";
import { switchLocale } from "../strings";
import {
  focusChip,
  focusChoices,
  formatDuration,
  formatTime,
  mayCount,
  nextLine,
  nextLineParts,
} from "./format";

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

describe("texts in a language", () => {
  beforeEach(() => switchLocale("en"));
  afterEach(() => switchLocale("he"));

  const now = new Date("2025-03-01T09:00:00Z");
  const at = (ms: number) => new Date(now.getTime() + ms).toISOString();
  const item = (fields: Partial<NowItem>): NowItem =>
    ({ ...nowNextFixture().now, startsAt: null, leaveAt: null, ...fields }) as NowItem;
  const summary = (fields: Partial<NowNext>): NowNext => ({
    ...(nowNextFixture() as NowNext),
    focus: null,
    next: null,
    ...fields,
  });

  describe("mayCount", () => {
    // Only a summary with something to count, now or later, keeps a clock ticking.
    it.each<[string, Partial<NowNext>, boolean]>([
      ["a running focus", { focus: { sessionId: "x", plannedEndAt: at(60_000), remainingSec: 60 } }, true],
      ["a leave time of the now item", { now: item({ leaveAt: at(7_200_000) }) }, true],
      ["a leave time of the next item", { next: item({ leaveAt: at(7_200_000) }) }, true],
      ["a start of the now item", { now: item({ startsAt: at(-60_000) }) }, true],
      ["a task without times", { now: item({}) }, false],
      ["a next item's start alone", { now: null, next: item({ startsAt: at(60_000) }) }, false],
    ])("%s: %s", (_, fields, counts) => {
      expect(mayCount(summary(fields))).toBe(counts);
    });
  });

  describe("focusChip", () => {
    it.each<[string, Partial<NowNext>, ReturnType<typeof focusChip>]>([
      [
        "a running focus, over any leave time",
        {
          focus: { sessionId: "x", plannedEndAt: at(754_000), remainingSec: 754 },
          now: item({ leaveAt: at(60_000) }),
        },
        { kind: "focus", text: "12:34" },
      ],
      [
        "a focus past its planned end",
        { focus: { sessionId: "x", plannedEndAt: at(-5_000), remainingSec: -5 } },
        { kind: "focus", text: "0:00" },
      ],
      [
        "leave exactly 30 minutes ahead",
        { now: item({ leaveAt: at(1_800_000) }) },
        { kind: "leave", text: "Leave in 30 min" },
      ],
      ["leave one millisecond further", { now: item({ leaveAt: at(1_800_001) }) }, null],
      [
        "leave in 61 seconds rounds up",
        { now: item({ leaveAt: at(61_000) }) },
        { kind: "leave", text: "Leave in 2 min" },
      ],
      ["a leave time in the past", { now: item({ leaveAt: at(-1) }) }, null],
      [
        "the next item's leave time",
        { now: item({}), next: item({ leaveAt: at(600_000) }) },
        { kind: "leave", text: "Leave in 10 min" },
      ],
      [
        "elapsed since the now item began",
        { now: item({ startsAt: at(-3_725_000) }) },
        { kind: "elapsed", text: "1:02:05" },
      ],
      [
        "a now item starting this instant",
        { now: item({ startsAt: at(0) }) },
        { kind: "elapsed", text: "0:00" },
      ],
      ["a now item that starts later", { now: item({ startsAt: at(60_000) }) }, null],
      ["nothing now", { now: null }, null],
    ])("%s", (_, fields, chip) => {
      expect(focusChip(summary(fields), now)).toEqual(chip);
    });
  });

  describe("focusChoices", () => {
    const presets = (marked: number | null) =>
      [15, 25, 45].map((minutes) => ({ minutes, estimate: minutes === marked }));
    it.each<[number | null, { minutes: number; estimate: boolean }[]]>([
      [25, presets(25)],
      [30, [{ minutes: 30, estimate: true }, ...presets(null)]],
      [240, [{ minutes: 240, estimate: true }, ...presets(null)]],
      [241, presets(null)],
      [null, presets(null)],
      [0, presets(null)],
      [-10, presets(null)],
    ])("an estimate of %s", (estimate, choices) => {
      expect(focusChoices(estimate)).toEqual(choices);
    });
  });

  describe("nextLine", () => {
    it.each<[string, NowItem | null, string | null]>([
      ["no item", null, null],
      ["a title only", item({ title: "Gym" }), "Next: \u2068Gym\u2069"],
      [
        "a start",
        item({ title: "Standup", startsAt: "2025-03-01T09:30:00Z" }),
        "Next: \u2068Standup\u2069 09:30",
      ],
      [
        "a start and a leave time",
        item({ title: "Dentist", startsAt: "2025-03-01T14:00:00Z", leaveAt: "2025-03-01T13:35:00Z" }),
        "Next: \u2068Dentist\u2069 14:00 · Leave at 13:35",
      ],
      [
        "a leave time equal to the start",
        item({ title: "Train", startsAt: "2025-03-01T08:05:00Z", leaveAt: "2025-03-01T08:05:00Z" }),
        "Next: \u2068Train\u2069 08:05",
      ],
      [
        // Its direction controls end with the title: the time after it keeps its place.
        "a title with direction controls",
        item({ title: "\u202Eexe.txt\u2069 invoice", startsAt: "2025-03-01T09:30:00Z" }),
        "Next: \u2068exe.txt invoice\u2069 09:30",
      ],
      [
        "a leave time alone",
        item({ title: "Pick up", leaveAt: "2025-03-01T16:00:00Z" }),
        "Next: \u2068Pick up\u2069 · Leave at 16:00",
      ],
    ])("%s", (_, next, line) => {
      expect(nextLine(next, "UTC")).toBe(line);
    });

    it("keeps the title apart from the words and times around it", () => {
      const next = item({
        title: "Dentist",
        startsAt: "2025-03-01T14:00:00Z",
        leaveAt: "2025-03-01T13:35:00Z",
      });
      expect(nextLineParts(next, "UTC")).toEqual({
        before: "Next: ",
        user: "Dentist",
        after: " 14:00 · Leave at 13:35",
      });
      expect(nextLineParts(null, "UTC")).toBeNull();
    });

    it("speaks the page's language", () => {
      switchLocale("he");
      expect(nextLine(item({ title: "רופא", startsAt: "2025-03-01T14:00:00Z" }), "Asia/Jerusalem")).toBe(
        "הבא: \u2068רופא\u2069 16:00",
      );
    });
  });
});
