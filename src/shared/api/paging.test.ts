import { describe, expect, it } from "vitest";
import type { ListPage } from "../model";
import { allPages } from "./paging";

type Step = ListPage<number> | Error;

/** fetchPage over a fixed chain; records the cursors it was asked for. */
function chain(steps: Step[]) {
  const asked: (string | null)[] = [];
  const fetchPage = async (cursor: string | null) => {
    asked.push(cursor);
    const step = steps[asked.length - 1];
    if (step === undefined) throw new Error("asked past the last page");
    if (step instanceof Error) throw step;
    return step;
  };
  return { asked, fetchPage };
}

describe("allPages", () => {
  it.each<[string, Step[], number[], (string | null)[]]>([
    ["one page", [{ items: [1, 2], nextCursor: null }], [1, 2], [null]],
    [
      "stops on null",
      [
        { items: [1], nextCursor: "a" },
        { items: [2], nextCursor: null },
      ],
      [1, 2],
      [null, "a"],
    ],
    [
      "stops on an empty cursor",
      [
        { items: [1], nextCursor: "a" },
        { items: [2], nextCursor: "" },
      ],
      [1, 2],
      [null, "a"],
    ],
    [
      "goes on past an empty page",
      [
        { items: [1], nextCursor: "a" },
        { items: [], nextCursor: "b" },
        { items: [3], nextCursor: null },
      ],
      [1, 3],
      [null, "a", "b"],
    ],
    ["an empty list", [{ items: [], nextCursor: null }], [], [null]],
  ])("%s", async (_, steps, items, asked) => {
    const pages = chain(steps);
    await expect(allPages(pages.fetchPage)).resolves.toEqual(items);
    expect(pages.asked).toEqual(asked);
  });

  it("fails whole when a page in the middle fails", async () => {
    const broken = new Error("page 2 failed");
    const pages = chain([{ items: [1], nextCursor: "a" }, broken, { items: [3], nextCursor: null }]);
    await expect(allPages(pages.fetchPage)).rejects.toBe(broken);
    expect(pages.asked).toEqual([null, "a"]);
  });

  it("fails on a cursor that comes again instead of going round for ever", async () => {
    const pages = chain([
      { items: [1], nextCursor: "a" },
      { items: [2], nextCursor: "b" },
      { items: [3], nextCursor: "a" },
    ]);
    await expect(allPages(pages.fetchPage)).rejects.toThrow(
      'paging stopped: the server sent the cursor "a" twice',
    );
    expect(pages.asked).toEqual([null, "a", "b"]);
  });

  it("fetches one page at a time", async () => {
    let inFlight = 0;
    let most = 0;
    await allPages(async (cursor) => {
      most = Math.max(most, ++inFlight);
      await new Promise((r) => setTimeout(r, 1));
      inFlight--;
      return { items: [cursor], nextCursor: cursor === null ? "x" : cursor === "x" ? "y" : null };
    });
    expect(most).toBe(1);
  });
});
