import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { NowNext, Task } from "./entities";
import {
  Agenda,
  AuthResult,
  CalendarConnect,
  ChatReply,
  ListPage,
  NotePage,
  Settings,
  TaskPage,
  UndoResult,
} from "./replies";
import { at, nowNext, settings, task, ulid } from "../../testing/model-fixtures";
import { passes } from "./validate";

const without = <T extends object>(record: T, key: keyof T) => {
  const copy = { ...record };
  delete copy[key];
  return copy;
};

describe("presence and defaults", () => {
  type Row = [
    label: string,
    schema: z.ZodType,
    value: unknown,
    expected: Record<string, unknown> | "refused",
  ];
  const rows: Row[] = [
    [
      "absent nullable-with-default reads as null",
      Task,
      without(task(), "activationCost"),
      { activationCost: null },
    ],
    ["absent optional-and-nullable stays absent", Task, task(), { seriesId: undefined }],
    ["null optional-and-nullable stays null", Task, { ...task(), seriesId: null }, { seriesId: null }],
    ["optional-and-nullable still checks its value", Task, { ...task(), seriesId: "series-1" }, "refused"],
    ["absent nullable field is refused", Task, without(task(), "notes"), "refused"],
    ["absent required field is refused", Task, without(task(), "title"), "refused"],
    ["null required field is refused", Task, { ...task(), title: null }, "refused"],
    [
      "absent confirmationKind reads as null",
      ChatReply,
      { reply: "ok", groupId: null, confirmationId: null },
      { confirmationKind: null },
    ],
    [
      "present default field is checked",
      ChatReply,
      { reply: "ok", groupId: null, confirmationId: null, confirmationKind: "maybe" },
      "refused",
    ],
    [
      "null optional flag is refused",
      NowNext,
      { ...nowNext(), now: { ...nowNext().now, suggestBreakdown: null } },
      "refused",
    ],
    ["a whole number written with a fraction counts", Task, { ...task(), priority: 2.0 }, { priority: 2 }],
    ["a priority of 2.5 is refused", Task, { ...task(), priority: 2.5 }, "refused"],
  ];

  it.each(rows)("%s", (_label, schema, value, expected) => {
    const result = schema.safeParse(value);
    if (expected === "refused") {
      expect(result.success).toBe(false);
      return;
    }
    expect(result.success).toBe(true);
    const data = result.data as Record<string, unknown>;
    for (const [key, wanted] of Object.entries(expected)) {
      if (wanted === undefined) expect(Object.hasOwn(data, key)).toBe(false);
      else expect(data[key]).toEqual(wanted);
    }
  });

  it("drops keys that a record does not list, at every depth", () => {
    const value = { ...nowNext(), extra: 1, now: { ...nowNext().now, colour: "red" } };
    const checked = NowNext.parse(value);
    expect(checked).not.toHaveProperty("extra");
    expect(checked.now).not.toHaveProperty("colour");
    // suggestBreakdown is optional: absent in, absent out.
    expect(checked.now).toEqual(nowNext().now);
  });
});

describe("a value is accepted or refused whole", () => {
  const page = (items: unknown[]) => ({ items, nextCursor: "c2" });

  it.each([
    ["every task valid", [task(), { ...task(), id: ulid(9) }], true],
    ["one priority of 0", [task(), { ...task(), priority: 0 }], false],
    ["one priority of 4", [{ ...task(), priority: 4 }, task()], false],
    ["one element that is not a record", [task(), null], false],
  ])("a page with %s: accepted %s", (_label, items, ok) => {
    expect(passes(TaskPage, page(items))).toBe(ok);
  });

  it("refuses an agenda for one bad reminder deep inside", () => {
    const item = (fireAt: string) => ({
      kind: "event",
      id: ulid(4),
      title: "Dentist",
      at,
      timing: "starts",
      endsAt: null,
      allDay: false,
      rolledOver: false,
      importance: null,
      reminders: [{ id: ulid(5), fireAt, level: "normal", state: "pending" }],
    });
    expect(passes(Agenda, { items: [item(at)] })).toBe(true);
    expect(passes(Agenda, { items: [item(at), item("tomorrow")] })).toBe(false);
  });

  it("reads an empty cursor as a cursor, and null as the last page", () => {
    expect(NotePage.parse({ items: [], nextCursor: "" }).nextCursor).toBe("");
    expect(passes(ListPage(Task), { items: [] })).toBe(false);
    expect(passes(ListPage(Task), { items: [], nextCursor: null })).toBe(true);
  });
});

describe("text limits count code points", () => {
  // Each of these is one code point written as a surrogate pair.
  const astral = (count: number) => "𝄞".repeat(count);
  it.each([
    [300, true],
    [301, false],
  ])("a title of %i characters outside the BMP: accepted %s", (count, ok) => {
    expect(astral(count)).toHaveLength(count * 2);
    expect(passes(Task, { ...task(), title: astral(count) })).toBe(ok);
  });

  it.each([
    ["a token of 40 characters", "t".repeat(40), true],
    ["a token of 39 characters", "t".repeat(39), false],
    ["a token of 20 astral characters", astral(20), false],
  ])("%s: accepted %s", (_label, token, ok) => {
    const user = {
      id: ulid(),
      email: "x",
      name: null,
      locale: "en",
      plan: "free",
      emailVerified: true,
      createdAt: at,
    };
    expect(passes(AuthResult, { user, deviceId: ulid(7), token })).toBe(ok);
  });
});

describe("record details", () => {
  it("accepts negative counters in the now/next summary", () => {
    const value = nowNext();
    value.focus.remainingSec = -30;
    value.openReminder.step = -1;
    expect(passes(NowNext, value)).toBe(true);
  });

  it.each([
    ["  https://accounts.example/auth?x=1\t&y=2\n ", "https://accounts.example/auth?x=1&y=2"],
    ["mailto:someone@example.com", "mailto:someone@example.com"],
  ])("reads the calendar consent address %j as %j", (url, value) => {
    expect(CalendarConnect.parse({ url }).url).toBe(value);
  });

  it.each(["   ", "not a url", "/relative/path"])("refuses the consent address %j", (url) => {
    expect(passes(CalendarConnect, { url })).toBe(false);
  });

  it("carries settings it does not use, and insists on a map of preferences", () => {
    expect(Settings.parse({ ...settings(), escalationPhone: "call me" })).toEqual({
      ...settings(),
      escalationPhone: "call me",
    });
    expect(passes(Settings, { ...settings(), preferences: [] })).toBe(false);
    expect(passes(Settings, { ...settings(), preferences: null })).toBe(false);
    expect(passes(Settings, { ...settings(), quietHoursStart: "7:00" })).toBe(false);
  });

  it("needs an entity id of at least one character in an undo result", () => {
    const reverted = (entityId: string) => ({
      undone: true,
      reverted: [{ action: "create", entityType: "task", entityId }],
    });
    expect(passes(UndoResult, reverted("x"))).toBe(true);
    expect(passes(UndoResult, reverted(""))).toBe(false);
  });
});
