import { beforeAll, describe, expect, it } from "vitest";
import { switchLocale } from "../../../shared/strings";
import { bellLabel, bellText } from "./bell";
import { toLocalInput } from "../../../shared/lists";
import { fromLocalInput } from "./local-time";
import { defaultRescheduleInput, rescheduleMinutes } from "./reschedule";
import { readCustomSnooze, snoozeAck } from "./snooze-choice";
import { reminder } from "../../../testing/reminder";

beforeAll(() => switchLocale("en"));

describe("the custom snooze field", () => {
  it.each([
    ["0", { problem: "outOfRange" }],
    ["1", { minutes: 1 }],
    ["1.5", { problem: "notWhole" }],
    ["10080", { minutes: 10080 }],
    ["10081", { problem: "outOfRange" }],
    ["soon", { problem: "notWhole" }],
    ["-5", { problem: "notWhole" }],
    ["1e3", { problem: "notWhole" }],
    [" 30 ", { minutes: 30 }],
    ["", { problem: "empty" }],
    ["   ", { problem: "empty" }],
  ])("%j reads as %j", (text, reading) => {
    expect(readCustomSnooze(text)).toEqual(reading);
  });

  it.each([
    [{ preset: "short" as const }, { action: "snooze", preset: "short" }],
    [{ preset: "tomorrow" as const }, { action: "snooze", preset: "tomorrow" }],
    [{ minutes: 45 }, { action: "snooze", minutes: 45 }],
  ])("the choice %j acks with %j", (choice, body) => {
    expect(snoozeAck(choice)).toEqual(body);
  });
});

describe("the reschedule form", () => {
  const now = new Date(2026, 11, 16, 10, 30, 0);
  const ahead = (minutes: number) => toLocalInput(new Date(now.getTime() + minutes * 60_000).toISOString());

  it.each([
    ["a time in the past", ahead(-1), null],
    ["now itself", ahead(0), null],
    ["90 minutes ahead", ahead(90), 90],
    ["exactly seven days ahead", ahead(10080), 10080],
    ["one minute beyond seven days", ahead(10081), null],
    ["an empty field", "", null],
    ["a half-typed time", "2026-12-16T", null],
  ])("%s gives %j minutes", (_case, value, minutes) => {
    expect(rescheduleMinutes(value, now)).toBe(minutes);
  });

  it("starts an hour from now", () => {
    expect(defaultRescheduleInput(now)).toBe("2026-12-16T11:30");
  });
});

describe("a local date-and-time value", () => {
  it.each([
    ["2026-12-16T11:30", new Date(2026, 11, 16, 11, 30).toISOString()],
    ["2026-12-16T11:30:15", new Date(2026, 11, 16, 11, 30, 15).toISOString()],
    ["", null],
    ["2026-12-16", null],
    ["2026-13-40T11:30", null],
    ["tomorrow", null],
  ])("%j is the instant %j", (value, iso) => {
    expect(fromLocalInput(value)).toBe(iso);
  });
});

describe("a reminder's bell", () => {
  const now = new Date(2026, 11, 16, 10, 0);
  const fireAt = new Date(2026, 11, 16, 14, 0).toISOString();

  it.each([
    [
      "a pending reminder on a row of another time",
      { state: "pending" },
      "2026-12-16T09:00:00Z",
      "🔔 Today 14:00",
    ],
    ["a pending reminder at the row's own time", { state: "pending" }, fireAt, "🔔"],
    ["the same instant written another way", { state: "pending" }, fireAt.replace(".000Z", "Z"), "🔔"],
    ["a pending reminder in the task panel", { state: "pending" }, null, "🔔 Today 14:00"],
    ["a fired reminder on its row", { state: "sent" }, fireAt, "🔔 Waiting for an answer"],
    ["an escalating reminder in the task panel", { state: "escalating" }, null, "🔔 Waiting for an answer"],
  ] as const)("%s reads %j", (_case, overrides, rowTime, text) => {
    expect(bellText(reminder({ fireAt, ...overrides }), now, rowTime)).toBe(text);
  });

  it.each([
    ["pending", "Reminder Today 14:00 · Urgent"],
    ["sent", "Reminder Today 14:00 · Urgent · Waiting for an answer"],
    ["escalating", "Reminder Today 14:00 · Urgent · Waiting for an answer"],
  ] as const)("is named by when it fires and its level, and when %s by what it shows too", (state, name) => {
    expect(bellLabel(reminder({ fireAt, level: "critical", state }), now)).toBe(name);
  });
});
