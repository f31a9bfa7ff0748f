// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { followCompositing } from "./compositing";

describe("followCompositing", () => {
  it("marks the root with each answer until stopped", async () => {
    const root = document.createElement("html");
    let tell: (composited: boolean) => void = () => undefined;
    const unlisten = vi.fn();
    const stop = followCompositing(root, async (handler) => {
      tell = handler;
      return unlisten;
    });
    tell(false);
    expect(root.dataset.composited).toBe("false");
    tell(true);
    expect(root.dataset.composited).toBe("true");
    await Promise.resolve();
    stop();
    expect(unlisten).toHaveBeenCalledOnce();
  });

  it("stops a listener that is granted after the page stopped following", async () => {
    const unlisten = vi.fn();
    const stop = followCompositing(document.createElement("html"), async () => unlisten);
    stop();
    await Promise.resolve();
    await Promise.resolve();
    expect(unlisten).toHaveBeenCalledOnce();
  });

  it("leaves the root unmarked when the shell refuses", async () => {
    const root = document.createElement("html");
    followCompositing(root, () => Promise.reject(new Error("unknown operation")));
    await Promise.resolve();
    expect(root.dataset.composited).toBeUndefined();
  });
});
