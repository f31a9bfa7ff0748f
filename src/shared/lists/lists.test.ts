import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { switchLocale } from "../strings";
import { id, makeNote, makeReminder, makeTask } from "../../testing/list-fixtures";
import {
  buildTaskRows,
  currentStep,
  dayRange,
  filterNotes,
  focusProgress,
  groupRowsByArea,
  groupRowsByTime,
  minutesUntil,
  noteTitle,
  openSteps,
  parentIds,
  parsePausedFocus,
  pausedFocus,
  relativeWhen,
  rowsWithReminders,
  sortByTaskTime,
  toLocalInput,
  treeOrder,
  waitingReminders,
  type TaskListRow,
} from ".";

// Israel: clocks forward on Friday 27 March 2026 at 02:00, back on Sunday 25 October at 02:00.
beforeAll(() => {
  process.env.TZ = "Asia/Jerusalem";
});
afterEach(() => switchLocale("he"));

const ids = (rows: readonly TaskListRow[]) => rows.map((r) => r.id);

describe("focusProgress", () => {
  it.each([
    ["halfway", "2026-01-01T10:00:00Z", "2026-01-01T10:20:00Z", "2026-01-01T10:10:00Z", 600, 0.5],
    ["after the end", "2026-01-01T10:00:00Z", "2026-01-01T10:20:00Z", "2026-01-01T10:30:00Z", 0, 1],
    ["a zero length", "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z", "2026-01-01T09:59:59Z", 1, -999],
    ["before the start", "2026-01-01T10:00:00Z", "2026-01-01T10:20:00Z", "2026-01-01T09:40:00Z", 2400, -1],
  ])("%s", (_, start, end, now, remainingSec, fraction) => {
    const progress = focusProgress(start, end, new Date(now));
    expect(progress.remainingSec).toBe(remainingSec);
    expect(progress.fraction).toBeCloseTo(fraction);
  });
});

describe("steps of a focus", () => {
  const parent = id(1);
  const steps = [
    makeTask(4, { parentId: parent, createdAt: "2026-01-02T00:00:00Z" }),
    makeTask(3, { parentId: parent, createdAt: "2026-01-01T00:00:00Z" }),
    makeTask(2, { parentId: parent, createdAt: "2026-01-01T00:00:00Z" }),
    makeTask(5, { parentId: parent, status: "done" }),
    makeTask(6, { parentId: parent, status: "dropped" }),
    makeTask(7, { parentId: id(9) }),
  ];

  it("are the open ones, oldest first, ties by id", () => {
    expect(openSteps(steps, parent).map((t) => t.id)).toEqual([id(2), id(3), id(4)]);
    expect(openSteps(steps, null)).toEqual([]);
    expect(openSteps(steps, "")).toEqual([]);
  });

  it("current step: the one asked for, else the first, else none", () => {
    const open = openSteps(steps, parent);
    expect(currentStep(open, id(3))?.id).toBe(id(3));
    expect(currentStep(open, id(99))?.id).toBe(id(2));
    expect(currentStep([], null)).toBeNull();
  });
});

describe("paused focus", () => {
  it("keeps whole minutes, at least one", () => {
    expect(pausedFocus(61, "t", "Title")).toEqual({ taskId: "t", title: "Title", minutes: 2 });
    expect(pausedFocus(0, null, null).minutes).toBe(1);
  });

  it.each([
    [null, null],
    ["", null],
    ["not json", null],
    ["[]", null],
    ['{"minutes":"5"}', null],
    ['{"minutes":0}', null],
    ['{"minutes":500}', { taskId: null, title: null, minutes: 240 }],
    ['{"minutes":2.4,"taskId":7,"title":"Read"}', { taskId: null, title: "Read", minutes: 2 }],
    ['{"minutes":25,"taskId":"t1","title":null}', { taskId: "t1", title: null, minutes: 25 }],
  ])("reads %s", (text, expected) => {
    expect(parsePausedFocus(text)).toEqual(expected);
  });
});

describe("times across a change of the clocks", () => {
  it.each([
    ["a 23-hour day", "2026-03-27T12:00:00Z", "2026-03-26T22:00:00.000Z", "2026-03-27T21:00:00.000Z"],
    ["a 25-hour day", "2026-10-25T12:00:00Z", "2026-10-24T21:00:00.000Z", "2026-10-25T22:00:00.000Z"],
    ["an ordinary day", "2026-01-05T21:59:00Z", "2026-01-04T22:00:00.000Z", "2026-01-05T22:00:00.000Z"],
  ])("dayRange of %s", (_, time, from, to) => {
    expect(dayRange(new Date(time))).toEqual({ from, to });
  });

  // now: Thursday 26 March 2026, 12:00 local (10:00 UTC); the clocks move forward that night.
  const now = new Date("2026-03-26T10:00:00Z");
  it.each([
    ["later today", "2026-03-26T19:30:00Z", "Today 21:30", "היום 21:30"],
    ["tomorrow, a short day", "2026-03-27T20:00:00Z", "Tomorrow 23:00", "מחר 23:00"],
    ["yesterday", "2026-03-25T06:00:00Z", "Yesterday 08:00", "אתמול 08:00"],
    ["six days ahead", "2026-04-01T06:00:00Z", "on Wednesday 09:00", "ביום רביעי 09:00"],
    ["seven days ahead", "2026-04-02T06:00:00Z", "on 2 Apr 09:00", "ב-02/04 09:00"],
    ["two days back", "2026-03-24T06:00:00Z", "on 24 Mar 08:00", "ב-24/03 08:00"],
  ])("relativeWhen %s", (_, iso, english, hebrew) => {
    switchLocale("en");
    expect(relativeWhen(iso, now)).toBe(english);
    switchLocale("he");
    expect(relativeWhen(iso, now)).toBe(hebrew);
  });

  it("toLocalInput writes the local date and time", () => {
    expect(toLocalInput("2026-03-27T00:05:00Z")).toBe("2026-03-27T03:05");
    expect(toLocalInput("")).toBe("");
    expect(toLocalInput(null)).toBe("");
  });

  it.each([
    ["exactly seven days", 10_080 * 60_000, 10_080],
    ["a moment more", 10_080 * 60_000 + 1, null],
    ["one millisecond", 1, 1],
    ["now", 0, null],
    ["the past", -60_000, null],
  ])("minutesUntil %s", (_, ahead, expected) => {
    expect(minutesUntil(new Date(now.getTime() + ahead), now)).toBe(expected);
  });

  it("minutesUntil of an invalid time is none", () => {
    expect(minutesUntil(new Date("not a time"), now)).toBeNull();
  });
});

describe("task rows", () => {
  const listed = makeTask(1, { scheduledAt: "2026-01-01T12:00:00Z" });
  const untimed = makeTask(2, { createdAt: "2026-01-02T00:00:00Z" });
  const older = makeTask(3, { createdAt: "2026-01-01T00:00:00Z" });
  const viaReminder = makeTask(4);
  const reminders = [
    makeReminder(10, { targetType: "task", targetId: id(4), fireAt: "2026-01-01T09:00:00Z" }),
    makeReminder(11, { targetType: "task", targetId: id(4), fireAt: "2026-01-01T08:00:00Z", state: "sent" }),
    makeReminder(12, { targetType: "task", targetId: id(99), fireAt: "2026-01-01T13:00:00Z" }),
    makeReminder(13, { fireAt: "2026-01-01T07:00:00Z", state: "escalating" }),
    makeReminder(14, { targetType: "task", targetId: id(1), state: "acked" }),
    makeReminder(15, { targetType: "task", targetId: id(1), state: "expired" }),
    makeReminder(16, { targetType: "task", targetId: id(1), state: "cancelled" }),
  ];
  const rows = buildTaskRows([listed, untimed, older, viaReminder], reminders);

  it("put timed rows first, then untimed tasks newest first", () => {
    expect(ids(rows)).toEqual([id(13), id(4), id(1), id(12), id(2), id(3)]);
  });

  it("give a task without a time the time of its earliest active reminder", () => {
    const row = rows.find((r) => r.id === id(4));
    expect(row).toMatchObject({ kind: "task", time: "2026-01-01T08:00:00Z" });
    expect(row?.kind === "task" && row.reminders.map((r) => r.id)).toEqual([id(11), id(10)]);
  });

  it("leave answered, expired and cancelled reminders out; an unlisted task's reminder is a row", () => {
    expect(rows.find((r) => r.id === id(1))).toMatchObject({ reminders: [] });
    expect(rows.find((r) => r.id === id(12))).toMatchObject({ kind: "reminder" });
  });

  it("rowsWithReminders orders by the first reminder", () => {
    expect(ids(rowsWithReminders(rows))).toEqual([id(13), id(4), id(12)]);
  });

  it("sortByTaskTime copies and orders tasks", () => {
    const tasks = [untimed, older, makeTask(5, { dueAt: "2026-01-01T10:00:00Z" }), listed];
    expect(sortByTaskTime(tasks).map((t) => t.id)).toEqual([id(5), id(1), id(2), id(3)]);
    expect(tasks[0]).toBe(untimed);
  });
});

describe("treeOrder", () => {
  const chain = Array.from({ length: 7 }, (_, i) =>
    makeTask(i + 1, { parentId: i === 0 ? null : id(i), createdAt: `2026-01-0${i + 1}T00:00:00Z` }),
  );

  it("lists a chain of seven down to five steps below its root", () => {
    const rows = buildTaskRows([...chain].reverse(), []);
    expect(ids(treeOrder(rows))).toEqual(chain.slice(0, 6).map((t) => t.id));
  });

  it("leaves out two tasks that name each other as parent", () => {
    const rows = buildTaskRows(
      [makeTask(1, { parentId: id(2) }), makeTask(2, { parentId: id(1) }), makeTask(3)],
      [],
    );
    expect(ids(treeOrder(rows))).toEqual([id(3)]);
  });

  it("puts steps under their parent, oldest first, and knows the parents", () => {
    const rows = buildTaskRows(
      [
        makeTask(1, { scheduledAt: "2026-01-01T10:00:00Z" }),
        makeTask(2, { parentId: id(1), createdAt: "2026-01-03T00:00:00Z" }),
        makeTask(3, { parentId: id(1), createdAt: "2026-01-02T00:00:00Z" }),
        makeTask(4, { scheduledAt: "2026-01-01T09:00:00Z" }),
      ],
      [],
    );
    expect(ids(treeOrder(rows))).toEqual([id(4), id(1), id(3), id(2)]);
    expect(parentIds(rows)).toEqual(new Set([id(1)]));
  });
});

describe("groupRowsByTime", () => {
  // now: Monday 5 January 2026, 12:00 local (10:00 UTC)
  const now = new Date("2026-01-05T10:00:00Z");
  const at = (ms: number) => new Date(now.getTime() + ms).toISOString();
  const tasks = [
    makeTask(1, { dueAt: "2026-01-05T08:00:00Z" }), // overdue
    makeTask(2, { scheduledAt: at(3_600_000) }), // exactly an hour
    makeTask(3, { scheduledAt: at(3_600_001) }), // an hour and a moment, before midnight
    makeTask(4, { scheduledAt: "2026-01-07T10:00:00Z" }), // Wednesday
    makeTask(5, { scheduledAt: "2026-01-12T10:00:00Z" }), // next Monday
    makeTask(6), // no time
    makeTask(7, { parentId: id(6), scheduledAt: at(7_200_000) }), // a step today of an untimed root
  ];

  it.each([
    ["now", [id(1), id(2)]],
    ["today", [id(3)]],
    ["week", [id(4)]],
    ["later", [id(5), id(6), id(7)]],
  ])("%s", (key, expected) => {
    switchLocale("en");
    const groups = groupRowsByTime(buildTaskRows(tasks, []), now);
    expect(groups.map((g) => g.key)).toEqual(["now", "today", "week", "later"]);
    const group = groups.find((g) => g.key === key);
    expect(ids(group?.rows ?? [])).toEqual(expected);
    expect(group?.label).toBe({ now: "Now", today: "Today", week: "This week", later: "Later" }[key]);
  });

  it("drops empty groups", () => {
    expect(groupRowsByTime(buildTaskRows([makeTask(6)], []), now).map((g) => g.key)).toEqual(["later"]);
  });
});

describe("groupRowsByArea", () => {
  it("puts loose reminders first, then areas in their order, dropping empty ones", () => {
    switchLocale("en");
    const rows = buildTaskRows(
      [makeTask(1, { area: "social" }), makeTask(2, { area: "job" }), makeTask(3, { area: "social" })],
      [makeReminder(4, { fireAt: "2026-01-01T00:00:00Z" })],
    );
    const groups = groupRowsByArea(rows);
    expect(groups.map((g) => [g.key, g.label, g.rows.length])).toEqual([
      ["reminders", "Reminders without a task", 1],
      ["job", "Work", 1],
      ["social", "Social", 2],
    ]);
  });
});

describe("waitingReminders", () => {
  it("keeps fired ones, critical first, newest first within each", () => {
    const list = [
      makeReminder(1, { state: "pending", level: "critical" }),
      makeReminder(2, { state: "sent", level: "important", fireAt: "2026-01-01T12:00:00Z" }),
      makeReminder(3, { state: "sent", level: "critical", fireAt: "2026-01-01T08:00:00Z" }),
      makeReminder(4, { state: "escalating", level: "normal", fireAt: "2026-01-01T13:00:00Z" }),
      makeReminder(5, { state: "acked", level: "critical" }),
    ];
    expect(waitingReminders(list).map((r) => r.id)).toEqual([id(3), id(4), id(2)]);
  });
});

describe("notes", () => {
  const notes = [
    makeNote(1, { title: "Shopping", body: "Milk", createdAt: "2026-01-01T00:00:00Z" }),
    makeNote(2, { body: "Call DANA\nabout the flat", createdAt: "2026-01-03T00:00:00Z" }),
    makeNote(3, { body: "dana's birthday", archived: true, createdAt: "2026-01-04T00:00:00Z" }),
    makeNote(4, { title: "", body: "Ideas", createdAt: "2026-01-02T00:00:00Z" }),
  ];

  it.each([
    ["", [id(2), id(4), id(1)]],
    ["   ", [id(2), id(4), id(1)]],
    [" dana ", [id(2)]],
    ["MILK", [id(1)]],
    ["shopping\nmilk", [id(1)]],
    ["nothing", []],
  ])("filter %j", (text, expected) => {
    expect(filterNotes(notes, text).map((n) => n.id)).toEqual(expected);
  });

  it.each([
    ["a title", makeNote(1, { title: "Shopping", body: "Milk" }), "Shopping"],
    ["an empty title", makeNote(1, { title: "", body: "Milk" }), ""],
    ["no title, two lines", makeNote(1, { body: "First line\nSecond" }), "First line"],
    ["no title, a long line", makeNote(1, { body: "x".repeat(100) }), "x".repeat(80)],
  ])("title of a note with %s", (_, note, title) => {
    expect(noteTitle(note)).toBe(title);
  });
});
