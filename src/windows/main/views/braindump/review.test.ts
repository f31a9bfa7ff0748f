import { describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { CaptureResult, CreatedRef } from "../../../../shared/model";
import {
  type ReviewCategory,
  type ReviewItem,
  buildReview,
  canRemove,
  categoryOf,
  moved,
  movesFor,
  reviewGroups,
  reviewLines,
  runMove,
  runRemove,
} from "./review";

const ref = (type: CreatedRef["type"], id = "T1", title = "Buy milk"): CreatedRef => ({ type, id, title });
const item = (category: ReviewCategory, type: CreatedRef["type"] = "task", removed = false): ReviewItem => ({
  ref: ref(type),
  category,
  removed,
});
const result = (created: CreatedRef[], status: CaptureResult["status"] = "processed"): CaptureResult => ({
  captureId: "C1",
  status,
  created,
  reply: "Sorted",
  groupId: "G1",
});

describe("categories", () => {
  it.each<[CreatedRef["type"], string[], ReviewCategory]>([
    ["task", [], "task"],
    ["task", ["T1"], "later"],
    ["task", ["T2"], "task"],
    ["reminder", ["T1"], "reminder"],
    ["event", [], "event"],
    ["note", ["T1"], "idea"],
    ["job_application", [], "task"],
    ["person_contact", ["T1"], "task"],
    ["activity", [], "task"],
  ])("a %s with inbox %j is %s", (type, inbox, category) => {
    expect(categoryOf(ref(type), new Set(inbox))).toBe(category);
  });

  it.each<[ReviewCategory, string[], boolean]>([
    ["task", ["later", "idea"], true],
    ["later", ["task", "idea"], true],
    ["reminder", [], true],
    ["event", [], false],
    ["idea", [], true],
  ])("%s moves to %j; removable: %s", (category, moves, removable) => {
    expect(movesFor(category)).toEqual(moves);
    expect(canRemove(item(category))).toBe(removable);
  });

  it("groups follow the display order, keep the server's order inside, and leave out removed items and empty groups", () => {
    const review = buildReview(
      result([
        ref("note", "N1", "Idea"),
        ref("task", "T1", "Someday"),
        ref("task", "T2", "Call"),
        ref("reminder", "R1", "Pills"),
        ref("task", "T3", "Write"),
      ]),
      new Set(["T1"]),
    );
    review.items[3] = { ...review.items[3]!, removed: true };
    expect(
      reviewGroups(review.items).map((g) => [g.category, g.icon, g.items.map(({ item }) => item.ref.title)]),
    ).toEqual([
      ["task", "✅", ["Call", "Write"]],
      ["idea", "💡", ["Idea"]],
      ["later", "🕰️", ["Someday"]],
    ]);
    expect(reviewGroups(review.items)[0]!.items.map(({ index }) => index)).toEqual([2, 4]);
  });
});

describe("the review's lines", () => {
  it.each<[string, CaptureResult["status"], CreatedRef[], boolean, { pending: boolean; nothing: boolean }]>([
    ["pending with nothing made", "pending", [], false, { pending: true, nothing: false }],
    ["processed with nothing made", "processed", [], false, { pending: false, nothing: true }],
    ["inbox with nothing made", "inbox", [], false, { pending: false, nothing: true }],
    ["processed with an item", "processed", [ref("task")], false, { pending: false, nothing: false }],
    ["processed, every item removed", "processed", [ref("task")], true, { pending: false, nothing: true }],
  ])("%s", (_name, status, created, removeAll, lines) => {
    const review = buildReview(result(created, status), new Set());
    if (removeAll) review.items = review.items.map((i) => ({ ...i, removed: true }));
    expect(reviewLines(review)).toEqual(lines);
  });
});

function fakeApi() {
  const calls: unknown[][] = [];
  const record =
    (name: string) =>
    async (...args: unknown[]) => {
      calls.push([name, ...args]);
      return {};
    };
  const api = {
    updateTask: vi.fn(record("updateTask")),
    taskToNote: vi.fn(record("taskToNote")),
    deleteTask: vi.fn(record("deleteTask")),
    deleteNote: vi.fn(record("deleteNote")),
    ack: vi.fn(record("ack")),
  };
  return { api: api as unknown as ApiClient, calls };
}

describe("the calls of a move and a remove", () => {
  it.each<[ReviewCategory, "task" | "later" | "idea", unknown[][], Partial<ReviewItem>]>([
    ["task", "later", [["updateTask", "T1", { status: "inbox" }]], { category: "later", removed: false }],
    ["later", "task", [["updateTask", "T1", { status: "todo" }]], { category: "task", removed: false }],
    ["later", "idea", [["taskToNote", "T1"]], { category: "later", removed: true }],
    [
      "task",
      "idea",
      [
        ["updateTask", "T1", { status: "inbox" }],
        ["taskToNote", "T1"],
      ],
      { category: "task", removed: true },
    ],
  ])("%s to %s", async (from, to, expected, after) => {
    const { api, calls } = fakeApi();
    await runMove(api, item(from), to);
    expect(calls).toEqual(expected);
    expect(moved(item(from), to)).toMatchObject(after);
  });

  it.each<[CreatedRef["type"], ReviewCategory, unknown[]]>([
    ["note", "idea", ["deleteNote", "T1"]],
    ["reminder", "reminder", ["ack", "T1", { action: "cancel" }]],
    ["task", "task", ["deleteTask", "T1"]],
    ["task", "later", ["deleteTask", "T1"]],
    ["activity", "task", ["deleteTask", "T1"]],
  ])("removing a %s (%s)", async (type, category, expected) => {
    const { api, calls } = fakeApi();
    await runRemove(api, item(category, type));
    expect(calls).toEqual([expected]);
  });
});
