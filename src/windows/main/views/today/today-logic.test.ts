import { beforeAll, describe, expect, it } from "vitest";
import { Task } from "../../../../shared/model";
import { task as taskRecord, ulid } from "../../../../testing/model-fixtures";
import { switchLocale } from "../../../../shared/strings";
import { fitInCandidates } from "./fit-in";
import { keptBlocks } from "./plan";
import { nowMarkerIndex, reminderChipText, timeText } from "./timeline";

beforeAll(() => switchLocale("en"));

const now = new Date(2026, 11, 16, 12, 0);
const at = (hours: number, minutes = 0) => new Date(2026, 11, 16, hours, minutes).toISOString();
const timed = (hours: number, minutes = 0) => ({ at: at(hours, minutes), allDay: false });
const allDay = { at: at(0), allDay: true };

describe("nowMarkerIndex", () => {
  it.each([
    ["an empty day has no line", [], null],
    ["before the first row when all is coming", [timed(13), timed(15)], 0],
    ["between the past and the coming", [timed(9), timed(11), timed(14)], 2],
    ["after the last row when all is past", [timed(9), timed(11)], 2],
    ["closes a list of all-day items", [allDay, allDay], 2],
    ["skips all-day items to the first timed one", [allDay, timed(9), allDay, timed(13)], 3],
    ["an item at the clock's minute counts as past", [timed(12), timed(12, 1)], 1],
  ])("%s", (_case, items, expected) => {
    expect(nowMarkerIndex(items, now)).toBe(expected);
  });
});

describe("row texts", () => {
  it.each([
    ["all day", { at: at(0), endsAt: null, allDay: true }, "All day"],
    ["a start", { at: at(9), endsAt: null, allDay: false }, "09:00"],
    ["a start and an end", { at: at(9), endsAt: at(10, 30), allDay: false }, "09:00 – 10:30"],
  ])("time of %s", (_case, item, expected) => {
    expect(timeText(item)).toBe(expected);
  });

  it("a reminder at the item's own instant is a bare bell, an earlier one shows its time", () => {
    const start = "2026-12-16T10:00:00.000Z";
    expect(reminderChipText(start, "2026-12-16T12:00:00+02:00")).toBe("🔔");
    expect(reminderChipText(start, new Date(Date.parse(start) - 30 * 60_000).toISOString())).toBe(
      `🔔 ${timeText({ at: new Date(Date.parse(start) - 30 * 60_000).toISOString(), endsAt: null, allDay: false })}`,
    );
  });
});

const task = (n: number, fields: Partial<Record<keyof Task, unknown>> = {}) =>
  Task.parse({ ...taskRecord(), id: ulid(n), title: `Task ${n}`, scheduledAt: null, ...fields });
const titles = (tasks: Task[]) => tasks.map((t) => t.title);

describe("fitInCandidates", () => {
  it.each([
    [
      "keeps open tasks without a time",
      [task(1), task(2, { status: "doing" }), task(3, { status: "done" }), task(4, { scheduledAt: at(15) })],
      ["Task 1", "Task 2"],
    ],
    [
      "offers a parent's open steps, not the parent",
      [task(1), task(2, { parentId: ulid(1) }), task(3, { parentId: ulid(1), status: "done" })],
      ["Task 2"],
    ],
    [
      "a parent whose steps are all done is offered",
      [task(1), task(2, { parentId: ulid(1), status: "done" })],
      ["Task 1"],
    ],
    [
      "drops a task snoozed past now, keeps one whose snooze has passed",
      [task(1, { snoozedUntil: at(23) }), task(2, { snoozedUntil: at(11) })],
      ["Task 2"],
    ],
    [
      "earliest due first, no due time last, then priority, then oldest",
      [
        task(1, { dueAt: null, priority: 1, createdAt: "2026-12-02T00:00:00Z" }),
        task(2, { dueAt: null, priority: 1, createdAt: "2026-12-01T00:00:00Z" }),
        task(3, { dueAt: at(18), priority: 3 }),
        task(4, { dueAt: at(17), priority: 3 }),
        task(5, { dueAt: at(18), priority: 1 }),
        task(6, { dueAt: null, priority: 2 }),
      ],
      ["Task 4", "Task 5", "Task 3", "Task 2", "Task 1", "Task 6"],
    ],
    [
      "shows six at most",
      Array.from({ length: 7 }, (_, i) => task(i + 1, { createdAt: `2026-12-0${i + 1}T00:00:00Z` })),
      ["Task 1", "Task 2", "Task 3", "Task 4", "Task 5", "Task 6"],
    ],
  ])("%s", (_case, tasks, expected) => {
    expect(titles(fitInCandidates(tasks, now))).toEqual(expected);
  });
});

const block = (n: number, startAt: string | null) => ({
  taskId: ulid(n),
  title: `Task ${n}`,
  estimateMin: 30,
  startAt,
});

describe("keptBlocks", () => {
  const many = Array.from({ length: 25 }, (_, i) => block(i + 1, at(8, i)));
  it.each([
    ["none proposed", [], [], []],
    ["blocks without a start are left out", [block(1, null), block(2, at(9))], [], [2]],
    ["every block taken out", [block(1, at(9)), block(2, at(10))], [1, 2], []],
    [
      "the rest kept in the server's order",
      [block(3, at(11)), block(1, at(9)), block(2, at(10))],
      [1],
      [3, 2],
    ],
    ["more than 20 are all passed on for the server to judge", many, [], many.map((_, i) => i + 1)],
  ])("%s", (_case, blocks, removed, expected) => {
    const kept = keptBlocks(blocks, new Set(removed.map((n) => ulid(n))));
    expect(kept).toEqual(
      expected.map((n) => ({ taskId: ulid(n), startAt: blocks.find((b) => b.taskId === ulid(n))?.startAt })),
    );
  });
});
