import { describe, expect, it } from "vitest";
import {
  areaChips,
  handledLimit,
  handledReminders,
  panelContent,
  readGrouping,
  rowLevel,
  toggleArea,
  visibleRows,
} from "./rows";
import { reminder, reminderRow, task, taskRow, ulid } from "../../../../testing/task-rows";

const job = taskRow(task(1, { area: "job" }));
const health = taskRow(task(2, { area: "health" }), [reminder(20, { targetId: ulid(2) })]);
const jobStep = taskRow(task(3, { area: "job", parentId: ulid(1) }));
const free = reminderRow(reminder(30, { targetType: "free", targetId: null }));
const rows = [job, health, jobStep, free];

describe("visible rows", () => {
  it.each([
    ["all areas keep every row", "all", [job, health, jobStep, free]],
    ["an area keeps its tasks and drops reminders of no task", "job", [job, jobStep]],
    ["an area with reminders on its task keeps the task", "health", [health]],
    ["an area without tasks shows nothing", "social", []],
  ] as const)("%s", (_case, filter, expected) => {
    expect(visibleRows(rows, filter)).toEqual(expected);
  });
});

describe("area chips", () => {
  it("lists the areas that tasks have, in the areas' order, whatever the rows' order", () => {
    const personal = taskRow(task(4, { area: "personal" }));
    expect(areaChips([health, free, personal, job])).toEqual(["job", "personal", "health"]);
  });

  it("no tasks, no chips", () => {
    expect(areaChips([free])).toEqual([]);
  });

  it.each([
    ["all", "job", "job"],
    ["job", "job", "all"],
    ["job", "health", "health"],
    ["health", "all", "all"],
  ] as const)("from %s, pressing %s gives %s", (current, pressed, expected) => {
    expect(toggleArea(current, pressed)).toBe(expected);
  });
});

describe("row level", () => {
  it.each([
    [[], "normal"],
    [["normal", "normal"], "normal"],
    [["normal", "important"], "important"],
    [["important", "critical", "normal"], "critical"],
  ] as const)("%j is %s", (levels, expected) => {
    expect(rowLevel(levels.map((level) => ({ level })))).toBe(expected);
  });
});

describe("handled reminders", () => {
  it("keeps the 30 latest of 45 handled ones and leaves the active ones out", () => {
    const states = ["acked", "expired", "cancelled"] as const;
    const handled = Array.from({ length: 45 }, (_, i) =>
      reminder(100 + i, {
        state: states[i % 3],
        fireAt: new Date(Date.UTC(2026, 11, 1, 0, i)).toISOString(),
      }),
    );
    const active = ["pending", "sent", "escalating"].map((state, i) =>
      reminder(200 + i, { state, fireAt: "2026-12-31T00:00:00Z" }),
    );
    const shown = handledReminders([...active, ...handled]);
    expect(shown).toHaveLength(handledLimit);
    expect(shown.map((r) => r.id)).toEqual(
      handled
        .slice(15)
        .reverse()
        .map((r) => r.id),
    );
  });

  it("orders by the instant, whatever the offset of the text", () => {
    const earlier = reminder(1, { state: "acked", fireAt: "2026-12-16T10:00:00+03:00" });
    const later = reminder(2, { state: "acked", fireAt: "2026-12-16T08:00:00Z" });
    expect(handledReminders([earlier, later]).map((r) => r.id)).toEqual([later.id, earlier.id]);
  });
});

describe("the open panel", () => {
  it("holds the task and its steps, oldest first", () => {
    const later = taskRow(task(5, { parentId: ulid(1), createdAt: "2026-12-16T10:00:00Z" }));
    const earlier = taskRow(task(6, { parentId: ulid(1), createdAt: "2026-12-16T09:00:00Z" }));
    const content = panelContent([later, job, health, earlier, free], ulid(1));
    expect(content?.row).toBe(job);
    expect(content?.steps).toEqual([earlier, later]);
  });

  it("goes when the task leaves the rows, and for a reminder row's id", () => {
    expect(panelContent(rows, ulid(9))).toBeNull();
    expect(panelContent(rows, ulid(30))).toBeNull();
    expect(panelContent(rows, null)).toBeNull();
  });
});

describe("grouping", () => {
  it.each([
    ["area", "area"],
    ["time", "time"],
    [null, "time"],
    ["Area", "time"],
    ['"area"', "time"],
  ] as const)("stored %j groups by %s", (stored, expected) => {
    expect(readGrouping(stored)).toBe(expected);
  });
});
