import { describe, expect, it, vi } from "vitest";
import { widgetKindOf } from "./kind";
import { zoomFollower } from "./zoom";

describe("the now/next zoom", () => {
  it("zooms 1.5 times on entering important and back on leaving, only when the scale changes", () => {
    const zoom = vi.fn(async () => undefined);
    const follow = zoomFollower(zoom);
    follow("normal", "medium");
    follow("important", "medium");
    follow("important", "medium");
    follow("critical", "medium");
    follow("normal", "medium");
    expect(zoom.mock.calls).toEqual([
      [1.5, { width: 340, height: 110 }],
      [1, { width: 340, height: 110 }],
    ]);
  });

  it("a failed zoom is not left unhandled", async () => {
    const follow = zoomFollower(vi.fn(async () => Promise.reject(new Error("gone"))));
    expect(() => follow("important", "compact")).not.toThrow();
  });
});

describe("the kind a page shows", () => {
  it.each([
    ["?kind=today", "today"],
    ["?kind=reminder&x=1", "reminder"],
    ["", "nownext"],
    ["?kind=clock", "nownext"],
    ["?kind=", "nownext"],
  ])("%s gives %s", (search, kind) => {
    expect(widgetKindOf(search)).toBe(kind);
  });
});
