// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../shared/api";
import { switchLocale } from "../../../shared/strings";
import { ActionProvider, type ActionContextValue, useAction } from "./action";

beforeAll(() => switchLocale("en"));
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

let actions!: ActionContextValue;
function Probe() {
  actions = useAction();
  return null;
}

function setUp(
  api: Partial<ApiClient> | null = { undo: vi.fn(async () => ({ undone: true, reverted: [] })) },
) {
  const onChanged = vi.fn();
  const view = render(
    <ActionProvider api={api as ApiClient | null} snoozeShortMin={20} onChanged={onChanged}>
      <Probe />
    </ActionProvider>,
  );
  const bar = () => document.querySelector(".undo-bar")?.textContent ?? null;
  return { actions: () => actions, onChanged, bar, view };
}

const ok = () => Promise.resolve();
const fails = () => Promise.reject(new Error("refused"));
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("the action slot", () => {
  it("a success shows undo for 6 s and moves the reload key once", async () => {
    const { actions, onChanged, bar } = setUp();
    let result: boolean | undefined;
    await act(async () => {
      result = await actions().performAction(ok);
    });
    expect(result).toBe(true);
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(bar()).toBe("Done ·↩️ Undo");
    await advance(5999);
    expect(bar()).not.toBeNull();
    await advance(1);
    expect(bar()).toBeNull();
  });

  it("stays while it has the focus or the pointer, then its full time again", async () => {
    const { actions, bar } = setUp();
    await act(() => actions().performAction(ok));
    const undo = screen.getByRole("button", { name: "↩️ Undo" });
    act(() => undo.focus());
    await advance(20_000);
    expect(bar()).not.toBeNull();
    act(() => undo.blur());
    await advance(1);
    await advance(5999);
    expect(bar()).not.toBeNull();
    await advance(1);
    expect(bar()).toBeNull();
    await act(() => actions().performAction(ok));
    const region = screen.getByRole("status");
    fireEvent.pointerEnter(region);
    await advance(20_000);
    expect(bar()).not.toBeNull();
    fireEvent.pointerLeave(region);
    await advance(6000);
    expect(bar()).toBeNull();
  });

  it("a failure 2 s after a success replaces the bar, and goes 2.5 s after it appeared", async () => {
    const { actions, onChanged, bar } = setUp();
    await act(() => actions().performAction(ok));
    await advance(2000);
    let result: boolean | undefined;
    await act(async () => {
      result = await actions().performAction(fails);
    });
    expect(result).toBe(false);
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(bar()).toBe("That didn’t work");
    await advance(2499);
    expect(bar()).not.toBeNull();
    await advance(1);
    // The undo's own timer was cancelled: nothing comes back.
    expect(bar()).toBeNull();
  });

  it.each([
    [
      "no connection",
      new NetworkError(new TypeError("refused")),
      "Not saved: there was no connection to the server",
    ],
    ["a refusal", new ApiError(422, "VALIDATION", "bad"), "Not saved: the server refused this change"],
    ["a server failure", new ApiError(500, "INTERNAL", "boom"), "Not saved: the server had a problem"],
    ["a reply that did not match", new TypeError("expected string"), "That didn’t work"],
  ])("a failed change says why it was not saved (%s) and promises nothing", async (_, err, text) => {
    const { actions, bar } = setUp();
    await act(() => actions().performAction(() => Promise.reject(err)));
    expect(bar()).toBe(text);
  });

  it("two quick successes keep the bar 6 s after the second", async () => {
    const { actions, bar } = setUp();
    await act(() => actions().performAction(ok));
    await advance(3000);
    await act(() => actions().performAction(ok));
    await advance(5999);
    expect(bar()).not.toBeNull();
    await advance(1);
    expect(bar()).toBeNull();
  });

  it("without a client nothing runs and nothing shows", async () => {
    const { actions, bar } = setUp(null);
    const change = vi.fn(ok);
    expect(await actions().performAction(change)).toBe(false);
    expect(change).not.toHaveBeenCalled();
    expect(bar()).toBeNull();
  });

  it("showNotice shows its text for 2.5 s; snoozeShortMin comes from the provider", async () => {
    const { actions, bar } = setUp();
    expect(actions().snoozeShortMin).toBe(20);
    await act(async () => actions().showNotice("Saved"));
    expect(bar()).toBe("Saved");
    await advance(2500);
    expect(bar()).toBeNull();
  });

  it("the timer goes with the provider", async () => {
    const { actions, view } = setUp();
    await act(() => actions().performAction(ok));
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("undo", () => {
  it.each([
    ["the server undid something", { undone: true, reverted: [] }, "Undone ✓", 2],
    ["the server had nothing to undo", { undone: false, reverted: [] }, "That didn’t work", 1],
    ["the undo failed", new Error("offline"), "That didn’t work", 1],
    [
      "the undo found no connection",
      new NetworkError("down"),
      "Not saved: there was no connection to the server",
      1,
    ],
  ])("%s", async (_name, reply, text, changes) => {
    const undo = vi.fn(async () => {
      if (reply instanceof Error) throw reply;
      return reply;
    });
    const { actions, onChanged, bar } = setUp({ undo } as Partial<ApiClient>);
    await act(() => actions().performAction(ok));
    await act(async () => screen.getByRole("button", { name: "↩️ Undo" }).click());
    expect(undo).toHaveBeenCalledTimes(1);
    expect(bar()).toBe(text);
    expect(onChanged).toHaveBeenCalledTimes(changes);
    await advance(2500);
    expect(bar()).toBeNull();
  });

  it("locks while it runs: a second press undoes nothing more", async () => {
    let answer!: (reply: { undone: boolean; reverted: never[] }) => void;
    const undo = vi.fn(() => new Promise((resolve) => (answer = resolve)));
    const { actions, onChanged, bar } = setUp({ undo } as Partial<ApiClient>);
    await act(() => actions().performAction(ok));
    const button = screen.getByRole("button", { name: "↩️ Undo" });
    await act(async () => {
      button.click();
      button.click();
    });
    expect(button).toHaveProperty("disabled", true);
    await act(async () => answer({ undone: true, reverted: [] }));
    expect(undo).toHaveBeenCalledTimes(1);
    expect(bar()).toBe("Undone ✓");
    expect(onChanged).toHaveBeenCalledTimes(2);
  });
});
