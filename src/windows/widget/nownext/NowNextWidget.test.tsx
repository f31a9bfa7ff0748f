// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { RpcError } from "../../../shared/hub-rpc";
import { deferred } from "../../../testing/hub-rpc";
import { isolate, switchLocale } from "../../../shared/strings";
import { expectIsolated } from "../../../testing/bidi";
import { later, live, nowItem, REMINDER, SESSION, summary, T0, TASK } from "../../../testing/widget/fixtures";
import { NowNextWidget, type NowNextWidgetProps } from "./NowNextWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function setup(fields: Partial<NowNextWidgetProps> = {}) {
  const props: NowNextWidgetProps = {
    paired: true,
    live: live({}, summary({ now: nowItem({ suggestBreakdown: true }) })),
    snoozeShortMin: 15,
    size: "medium",
    clock: { now: () => T0 },
    onNowAction: vi.fn(async () => undefined),
    onAck: vi.fn(async () => undefined),
    onEndFocus: vi.fn(async () => undefined),
    onBreakdown: vi.fn(async () => undefined),
    onOpenMain: vi.fn(async () => undefined),
    onModeChange: vi.fn(),
    startDragging: vi.fn(async () => undefined),
    ...fields,
  };
  const view = render(<NowNextWidget {...props} />);
  return {
    props,
    view,
    rerender: (more: Partial<NowNextWidgetProps>) => view.rerender(<NowNextWidget {...props} {...more} />),
  };
}

const failed = "That didn’t work";

describe("running an action", () => {
  it("one at a time: every button is disabled until it returns, and a second press sends nothing", async () => {
    const reply = deferred<void>();
    const { props } = setup({ onNowAction: vi.fn(() => reply.promise) });
    const done = screen.getByRole("button", { name: "Done" });
    await userEvent.click(done);
    await userEvent.click(done);
    expect(props.onNowAction).toHaveBeenCalledTimes(1);
    expect(props.onNowAction).toHaveBeenCalledWith({ action: "done" });
    expect((screen.getByRole("button", { name: "Not now" }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => reply.resolve());
    expect((done as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ["not_found", null],
    ["conflict", null],
    ["network", "Not saved: there was no connection to the server"],
    ["unauthorized", "Not saved: the server refused this change"],
    ["error", failed],
  ] as const)("a failure with %s shows %s", async (code, text) => {
    const { view } = setup({ onNowAction: vi.fn(async () => Promise.reject(new RpcError(code))) });
    await userEvent.click(screen.getByRole("button", { name: "Not now" }));
    const line = view.container.querySelector(".strip-error");
    expect(line?.textContent ?? null).toBe(text);
  });

  it("the failure text replaces the bottom line for 4 seconds", async () => {
    vi.useFakeTimers();
    setup({
      live: live({}, summary({ next: nowItem({ title: "Standup", kind: "event" }) })),
      onNowAction: vi.fn(async () => Promise.reject(new RpcError("error"))),
    });
    const bottom = () => document.querySelector(".strip-line")?.textContent;
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Done" })));
    expect(bottom()).toBe(failed);
    act(() => vi.advanceTimersByTime(3999));
    expect(bottom()).toBe(failed);
    act(() => vi.advanceTimersByTime(1));
    expect(bottom()).toBe("Next: Standup");
  });

  it("a second failure with the same text shows for its own full 4 seconds", async () => {
    vi.useFakeTimers();
    setup({ onNowAction: vi.fn(async () => Promise.reject(new RpcError("error"))) });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Done" })));
    act(() => vi.advanceTimersByTime(3000));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Done" })));
    act(() => vi.advanceTimersByTime(3999));
    expect(screen.queryByText(failed)).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText(failed)).toBeNull();
  });

  it("a picker stays open until one of its choices runs, and then closes", async () => {
    const { props } = setup();
    await userEvent.click(screen.getByRole("button", { name: "Snooze" }));
    expect(screen.queryByRole("button", { name: "Done" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "1 hour" }));
    expect(props.onNowAction).toHaveBeenCalledWith({ action: "snooze", preset: "1h" });
    expect(screen.getByRole("button", { name: "Done" })).toBeTruthy();
  });

  it("an alert's buttons acknowledge it; the focus question's answer it", async () => {
    const openReminder = { id: TASK, level: "critical" as const, step: 2, message: "Pills" };
    const { props, rerender } = setup({ live: live({}, summary({ openReminder, mode: "critical" })) });
    await userEvent.click(screen.getByRole("button", { name: "⏰ 15 min" }));
    expect(props.onAck).toHaveBeenCalledWith(TASK, "snooze");
    rerender({ live: live({ focusQuestion: { sessionId: TASK, title: null } }) });
    await userEvent.click(screen.getByRole("button", { name: "☕ Break" }));
    expect(props.onEndFocus).toHaveBeenCalledWith(TASK, "break");
  });
});

describe("calls that open the app catch their failures", () => {
  it.each([
    ["the title", () => screen.getByRole("button", { name: "Call the bank" }), "onOpenMain"],
    ["break it down", () => screen.getByRole("button", { name: "Break it down?" }), "onBreakdown"],
  ] as const)("%s", async (_, find, handler) => {
    const { props } = setup({ [handler]: vi.fn(async () => Promise.reject(new RpcError("network"))) });
    await userEvent.click(find());
    expect(props[handler]).toHaveBeenCalledTimes(1);
    expect(await screen.findByText(failed)).toBeTruthy();
  });

  it("break it down passes the task", async () => {
    const { props } = setup();
    await userEvent.click(screen.getByRole("button", { name: "Break it down?" }));
    expect(props.onBreakdown).toHaveBeenCalledWith(TASK, "Call the bank");
  });
});

describe("what someone wrote", () => {
  // The strip's own words stay whole; the written piece alone takes its own direction and
  // is cut at its own end, and its direction controls cannot reorder the words around it.
  it.each([
    [
      "the now item's title",
      summary({ now: nowItem({ title: "Call the bank about the card" }) }),
      "Call the bank about the card",
    ],
    [
      "a reminder's message",
      summary({ openReminder: { id: REMINDER, level: "normal", step: 0, message: "\u202Eexe.txt invoice" } }),
      "\u202Eexe.txt invoice",
    ],
  ])("%s stands apart in the title", (_, nowNext, written) => {
    switchLocale("he");
    setup({ live: live({}, nowNext) });
    const title = document.querySelector(".strip-title")!;
    expectIsolated(title, written);
    // The tooltip is the whole line, the written piece isolated as one text.
    expect(title.getAttribute("title")).toContain(isolate(written));
    switchLocale("en");
  });

  it("the next item's title stands apart from the words and the time", () => {
    switchLocale("he");
    setup({
      live: live(
        {},
        summary({
          next: nowItem({ title: "Call the bank about the card", startsAt: "2025-03-01T14:00:00Z" }),
        }),
      ),
    });
    const line = document.querySelector(".strip-line")!;
    expect(line.querySelector("bdi")?.textContent).toBe("Call the bank about the card");
    expect(line.firstElementChild?.textContent).toBe("הבא: ");
    expect(line.lastElementChild?.textContent).toMatch(/^ \d\d:\d\d$/);
    switchLocale("en");
  });
});

describe("the root", () => {
  it("signed out it holds only the sign-in link, which opens the app", async () => {
    const { props } = setup({ paired: false });
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
      "Not signed in · click to sign in",
    ]);
    await userEvent.click(screen.getByRole("button"));
    expect(props.onOpenMain).toHaveBeenCalled();
  });

  it("reports the mode and carries its classes", () => {
    const { props, view } = setup({ size: "compact" });
    expect(props.onModeChange).toHaveBeenLastCalledWith("normal");
    const root = view.container.firstElementChild as HTMLElement;
    expect(root.className).toBe("widget mode-normal size-compact");
  });

  it("is built anew when the pulse moves, keeping an open picker", async () => {
    const { view, rerender } = setup();
    await userEvent.click(screen.getByRole("button", { name: "Focus" }));
    const before = view.container.firstElementChild;
    rerender({ live: live({ pulse: 1 }, summary({ now: nowItem({ suggestBreakdown: true }) })) });
    expect(view.container.firstElementChild).not.toBe(before);
    expect(screen.getByRole("button", { name: "15 min" })).toBeTruthy();
  });

  it("pressing the background starts a window drag; pressing a button does not", () => {
    const { props, view } = setup();
    const root = view.container.firstElementChild as HTMLElement;
    act(() => {
      root.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0 }));
    });
    expect(props.startDragging).toHaveBeenCalledTimes(1);
    act(() => {
      screen
        .getByRole("button", { name: "Done" })
        .dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    });
    expect(props.startDragging).toHaveBeenCalledTimes(1);
  });
});

function setShown(shown: boolean) {
  Object.defineProperty(document, "visibilityState", {
    configurable: true,
    get: () => (shown ? "visible" : "hidden"),
  });
  document.dispatchEvent(new Event("visibilitychange"));
}

const text = (selector: string) => document.querySelector(selector)?.textContent ?? null;
const focus = summary({
  mode: "focus",
  focus: { sessionId: SESSION, plannedEndAt: later(25 * 60_000).toISOString(), remainingSec: 1500 },
});

describe("the strip's clock", () => {
  beforeEach(() => vi.useFakeTimers({ now: T0 }));
  afterEach(() => setShown(true));
  const strip = (fields: Partial<NowNextWidgetProps>) =>
    setup({ clock: { now: () => new Date() }, ...fields });

  it("counts a running focus down each second, the strip around it left as it was", () => {
    strip({ live: live({}, focus) });
    const title = document.querySelector(".strip-title");
    expect(text(".strip-countdown")).toBe("25:00");
    act(() => vi.advanceTimersByTime(1000));
    expect(text(".strip-countdown")).toBe("24:59");
    act(() => vi.advanceTimersByTime(59_000));
    expect(text(".strip-countdown")).toBe("24:00");
    expect(document.querySelector(".strip-title")).toBe(title);
  });

  it("shows the time to leave from 30 minutes ahead", () => {
    strip({ live: live({}, summary({ now: nowItem({ leaveAt: later(1_800_001).toISOString() }) })) });
    expect(text(".timer")).toBeNull();
    act(() => vi.advanceTimersByTime(1000));
    expect(text(".timer-leave")).toBe("Leave in 30 min");
  });

  it("runs no timer where nothing is counted", () => {
    const { rerender } = strip({ live: live({}, summary()) });
    expect(vi.getTimerCount()).toBe(0);
    // Something to count starts it, read at once rather than at the next tick.
    vi.setSystemTime(later(60_000));
    rerender({ live: live({}, focus) });
    expect(text(".strip-countdown")).toBe("24:00");
    expect(vi.getTimerCount()).toBe(1);
  });

  it("stops while the window is hidden and reads the time at once when it shows again", () => {
    strip({ live: live({}, focus) });
    act(() => setShown(false));
    expect(vi.getTimerCount()).toBe(0);
    act(() => vi.advanceTimersByTime(120_000));
    act(() => setShown(true));
    expect(text(".strip-countdown")).toBe("23:00");
    expect(vi.getTimerCount()).toBe(1);
  });

  it("turns offline once the connection has been down 30 seconds, with no clock ticking", () => {
    strip({ live: live({ connected: false, downSince: T0.toISOString() }, summary()) });
    const strip_ = () => document.querySelector(".widget")!;
    act(() => vi.advanceTimersByTime(30_000));
    expect(strip_().classList.contains("mode-offline")).toBe(false);
    act(() => vi.advanceTimersByTime(1));
    expect(strip_().classList.contains("mode-offline")).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
  });
});
