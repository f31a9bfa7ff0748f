// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { RpcError } from "../../../shared/hub-rpc";
import type { FocusCurrent, FocusSession } from "../../../shared/model";
import { switchLocale } from "../../../shared/strings";
import { hubState, later, live, nowItem, SESSION, summary, T0 } from "../../../testing/widget/fixtures";
import { fakeApi, fakeHub, renderFramed } from "../../../testing/widget/framed";
import { FocusWidget } from "./FocusWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const session = (fields: Partial<FocusSession> = {}): FocusSession => ({
  id: SESSION,
  taskId: null,
  title: "Write the report",
  startedAt: later(-5 * 60_000).toISOString(),
  plannedEndAt: later(20 * 60_000).toISOString(),
  endedAt: null,
  outcome: null,
  ...fields,
});
const current = (s: FocusSession | null): FocusCurrent => ({ session: s, awaitingOutcome: false });
const focusing = summary({
  mode: "focus",
  focus: { sessionId: SESSION, plannedEndAt: later(20 * 60_000).toISOString(), remainingSec: 1200 },
});
const stateWith = (nowNext = summary()) => hubState({ live: live({}, nowNext) });
const apiWith = (s: FocusSession | null) => fakeApi({ focusCurrent: vi.fn(async () => current(s)) });

describe("a running session", () => {
  it.each([
    ["compact", 0, false],
    ["medium", 1, false],
    ["expanded", 1, true],
  ] as const)(
    "%s: the time left, a ring in the larger sizes, the one-step line when expanded",
    async (size, rings, oneStep) => {
      const { view } = renderFramed("focus", FocusWidget, {
        api: apiWith(session()),
        state: stateWith(focusing),
        size,
      });
      expect(await screen.findByText("20:00")).toBeTruthy();
      expect(view.container.querySelectorAll(".ring")).toHaveLength(rings);
      expect(screen.getByText("Write the report")).toBeTruthy();
      expect(screen.queryByText("One step at a time.") !== null).toBe(oneStep);
    },
  );

  it("done ends the session; stop stops it", async () => {
    const { hub } = renderFramed("focus", FocusWidget, {
      api: apiWith(session()),
      state: stateWith(focusing),
    });
    await userEvent.click(await screen.findByRole("button", { name: "✓ Done" }));
    await userEvent.click(screen.getByRole("button", { name: "Stop" }));
    expect(hub.endFocus).toHaveBeenCalledWith(SESSION, "done");
    expect(hub.nowAction).toHaveBeenCalledWith({ action: "stop_focus" });
  });
});

describe("no running session", () => {
  it("while the summary reports no focus, the start buttons show even if the server holds a session open", async () => {
    const focusCurrent = vi.fn(async () => current(session()));
    renderFramed("focus", FocusWidget, {
      api: fakeApi({ focusCurrent }),
      state: stateWith(summary()),
      size: "compact",
    });
    await vi.waitFor(() => expect(focusCurrent).toHaveBeenCalled());
    expect(screen.getAllByRole("button", { name: /min/ }).map((b) => b.textContent)).toEqual(["15 min"]);
  });

  it("offers the task's estimate first, and starts focus on the now task", async () => {
    const { hub } = renderFramed("focus", FocusWidget, {
      api: apiWith(null),
      state: stateWith(summary({ now: nowItem({ estimateMin: 35 }) })),
    });
    const buttons = screen.getAllByRole("button", { name: /min/ });
    expect(buttons.map((b) => b.textContent)).toEqual(["35 min (estimate)", "15 min", "25 min", "45 min"]);
    expect(buttons[0]?.className).toBe("primary");
    // The estimate leads on a row of its own: "45 min" never wraps alone onto the next.
    expect(buttons[0]?.nextElementSibling?.className).toBe("row-break");
    await userEvent.click(buttons[2]!);
    expect(hub.nowAction).toHaveBeenCalledWith({ action: "start_focus", minutes: 25 });
  });

  it("without a task now the buttons are disabled", () => {
    renderFramed("focus", FocusWidget, { state: stateWith(summary({ now: nowItem({ kind: "event" }) })) });
    expect(screen.getByText("No task right now")).toBeTruthy();
    expect(
      screen.getAllByRole("button", { name: /min/ }).every((b) => (b as HTMLButtonElement).disabled),
    ).toBe(true);
  });

  it.each([
    ["before the first summary", "Loading…", hubState({ live: live({}, null) })],
    ["signed out", "", hubState({ paired: false, live: live({}, null) })],
    ["once the summary said there is none", "No task right now", stateWith(summary({ now: null }))],
  ])("%s, the title reads %j and nothing can start", (_, title, state) => {
    renderFramed("focus", FocusWidget, { state });
    expect(document.querySelector(".focus-idle .focus-title")?.textContent ?? "").toBe(title);
    expect(
      screen.getAllByRole("button", { name: /min/ }).every((b) => (b as HTMLButtonElement).disabled),
    ).toBe(true);
  });

  it("a session the summary reports but the server could not give shows the failure, not the start buttons", async () => {
    renderFramed("focus", FocusWidget, {
      api: fakeApi({ focusCurrent: vi.fn(async () => Promise.reject(new Error("offline"))) }),
      state: stateWith(focusing),
    });
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    expect(screen.queryAllByRole("button", { name: /min/ })).toEqual([]);
  });

  it.each([
    ["conflict", true, false],
    ["not_found", true, false],
    ["network", false, true],
  ] as const)("a start refused with %s", async (code, opensFocus, failureShown) => {
    const hub = fakeHub();
    hub.nowAction.mockRejectedValue(new RpcError(code));
    renderFramed("focus", FocusWidget, { hub, state: stateWith() });
    await userEvent.click(screen.getByRole("button", { name: "15 min" }));
    expect(hub.openMain.mock.calls).toEqual(opensFocus ? [[{ view: "focus" }]] : []);
    expect(screen.getByRole("alert").textContent !== "").toBe(failureShown);
  });
});

it("the time runs down with the page's clock", async () => {
  const { rerender } = renderFramed("focus", FocusWidget, {
    api: apiWith(session()),
    state: stateWith(focusing),
  });
  await screen.findByText("20:00");
  rerender({ now: new Date(T0.getTime() + 61_000) });
  expect(screen.getByText("18:59")).toBeTruthy();
});
