// @vitest-environment jsdom
import { act, render, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultAppearance, type Clock } from "../theme";
import { currentLocale, strings, switchLocale } from "../strings";
import { useNow, usePageAppearance, usePageLocale, type PageLookState } from "./page-hooks";

afterEach(() => {
  vi.useRealTimers();
  switchLocale("he");
  document.documentElement.removeAttribute("data-theme");
  document.documentElement.removeAttribute("data-motion");
});

describe("the design-token style element", () => {
  it("is put first in the head once, even when the module loads twice", async () => {
    document.head.innerHTML = '<meta charset="utf-8"><link rel="stylesheet" href="/assets/index.css">';
    vi.resetModules();
    await import("./design-tokens");
    vi.resetModules();
    await import("./design-tokens");
    const styles = document.head.querySelectorAll("#design-tokens");
    expect(styles).toHaveLength(1);
    expect(document.head.firstElementChild).toBe(styles[0]);
    expect(styles[0]!.textContent).toContain("--color-bg: #EEF4FF;");
    expect(styles[0]!.textContent).toContain(".wordmark-b {");
  });
});

describe("useNow", () => {
  it("reads the clock once a minute and restarts its timer when the interval changes", () => {
    vi.useFakeTimers();
    let reads = 0;
    const clock: Clock = { now: () => new Date(Date.UTC(2025, 0, 1, 9, 0, 0) + reads++ * 1000) };
    let renders = 0;
    const { result, rerender } = renderHook(
      ({ interval }) => {
        renders++;
        return useNow(interval, clock);
      },
      { initialProps: { interval: 60000 } },
    );
    const first = result.current;
    const rendersAtStart = renders;
    act(() => vi.advanceTimersByTime(59999));
    expect(result.current).toBe(first);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).not.toBe(first);
    expect(renders).toBe(rendersAtStart + 1);

    act(() => vi.advanceTimersByTime(30000));
    rerender({ interval: 1000 });
    const afterChange = result.current;
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current).not.toBe(afterChange);
  });

  it("stops when its caller goes away", () => {
    vi.useFakeTimers();
    const clock: Clock = { now: vi.fn(() => new Date()) };
    const { unmount } = renderHook(() => useNow(1000, clock));
    unmount();
    const reads = vi.mocked(clock.now).mock.calls.length;
    act(() => vi.advanceTimersByTime(5000));
    expect(vi.mocked(clock.now).mock.calls.length).toBe(reads);
  });
});

describe("usePageLocale", () => {
  // biome-ignore lint/correctness/noComponentHookFactories: a test-local component
  function Title({ state }: { state: PageLookState | null }) {
    usePageLocale(state);
    return <h1>{strings.settingsTitle}</h1>;
  }

  it("switches the page before its texts are read, and keeps the page's locale without a hub state", () => {
    const { container, rerender } = render(<Title state={{ locale: "en" }} />);
    expect(container.textContent).toBe("Settings");
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(["en", "ltr"]);

    rerender(<Title state={null} />);
    expect(container.textContent).toBe("Settings");

    rerender(<Title state={{ locale: "he" }} />);
    expect(container.textContent).toBe("הגדרות");
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(["he", "rtl"]);

    rerender(<Title state={{ locale: "fr" }} />);
    expect(currentLocale()).toBe("he");
  });
});

describe("usePageAppearance", () => {
  it("follows the system until the hub says otherwise, then marks the root", () => {
    const root = document.documentElement;
    root.setAttribute("data-theme", "dark");
    const { result, rerender } = renderHook(({ state }) => usePageAppearance(state), {
      initialProps: { state: null as PageLookState | null },
    });
    expect(result.current).toBe(defaultAppearance);
    expect(root.hasAttribute("data-theme")).toBe(false);

    rerender({ state: { appearance: { theme: "dark", motion: "reduce", mascot: false } } });
    expect([root.getAttribute("data-theme"), root.getAttribute("data-motion")]).toEqual(["dark", "reduce"]);
    expect(result.current.mascot).toBe(false);

    rerender({ state: { appearance: { theme: "system", motion: "full", mascot: true } } });
    expect([root.getAttribute("data-theme"), root.getAttribute("data-motion")]).toEqual([null, "full"]);
  });
});
