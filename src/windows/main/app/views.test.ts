import { describe, expect, it } from "vitest";
import { navLayout, pinnedView, viewOrder } from "./views";
import { mapLegacyTab } from "./views";

describe("mapLegacyTab", () => {
  it.each([
    ["reminders", "tasks"],
    ["chat", "coach"],
    ["focus", "focus"],
    ["settings", "settings"],
    [null, "home"],
    ["", "home"],
    ["Tasks", "home"],
    ["constructor", "home"],
  ])("%j opens %s", (stored, view) => {
    expect(mapLegacyTab(stored)).toBe(view);
  });
});

it("the sidebar's groups, then the pinned view, are the shortcut order", () => {
  expect([...navLayout.flatMap((g) => g.views), pinnedView]).toEqual([...viewOrder]);
});
