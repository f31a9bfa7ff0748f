// @vitest-environment jsdom
import { act, cleanup, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { AgendaItem } from "../../../shared/model";
import { ulid } from "../../../testing/model-fixtures";
import { switchLocale } from "../../../shared/strings";
import { later, T0 } from "../../../testing/widget/fixtures";
import { fakeApi, renderFramed } from "../../../testing/widget/framed";
import { remainingToday } from "./today-items";
import { TodayWidget } from "./TodayWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const item = (n: number, fields: Partial<AgendaItem> = {}): AgendaItem => ({
  kind: "task",
  id: ulid(n),
  title: `Item ${n}`,
  at: later(n * 3_600_000).toISOString(),
  timing: "scheduled",
  endsAt: null,
  allDay: false,
  rolledOver: false,
  importance: null,
  reminders: [],
  ...fields,
});

const hour = 3_600_000;
const allDayEarlier = item(20, {
  kind: "event",
  allDay: true,
  at: later(-9 * hour).toISOString(),
  endsAt: later(-hour).toISOString(),
});
const ended = item(21, {
  kind: "event",
  at: later(-2 * hour).toISOString(),
  endsAt: later(-hour).toISOString(),
});
const stillOn = item(22, {
  kind: "event",
  at: later(-hour).toISOString(),
  endsAt: later(hour).toISOString(),
});

describe("what is left today", () => {
  it("keeps all-day items and what has not ended, in the server's order", () => {
    expect(remainingToday([ended, allDayEarlier, item(1), stillOn], T0).map((i) => i.id)).toEqual([
      allDayEarlier.id,
      item(1).id,
      stillOn.id,
    ]);
  });

  it.each<[string, boolean, AgendaItem]>([
    [
      "a task not done whose estimate ended before now",
      true,
      item(30, { at: later(-2 * hour).toISOString(), endsAt: later(-hour).toISOString() }),
    ],
    ["a task not done whose time passed, without an end", true, item(31, { at: later(-hour).toISOString() })],
    ["an event that ended", false, ended],
    ["a reminder whose time passed", false, item(32, { kind: "reminder", at: later(-hour).toISOString() })],
  ])("%s: left today is %s", (_, left, entry) => {
    expect(remainingToday([entry], T0)).toHaveLength(left ? 1 : 0);
  });

  it("an item that ends exactly now is still left", () => {
    expect(remainingToday([item(0, { at: T0.toISOString() })], T0)).toHaveLength(1);
  });
});

describe("the today widget", () => {
  const agendaOf = (items: AgendaItem[]) => vi.fn(async () => ({ items }));

  it("compact with five left lists two of them under the count, and says three more are left", async () => {
    const agenda = agendaOf([ended, allDayEarlier, item(1), item(2, { kind: "reminder" }), item(3), item(4)]);
    renderFramed("today", TodayWidget, { api: fakeApi({ agenda }), size: "compact" });
    expect(await screen.findByText("5 left today")).toBeTruthy();
    const rows = screen.getAllByRole("listitem");
    expect(rows.map((r) => r.textContent)).toEqual(["📌Item 20", expect.stringContaining("Item 1")]);
    expect(screen.getByText("+ 3 more")).toBeTruthy();
    expect(agenda).toHaveBeenCalledTimes(1);
  });

  it("marks events and reminders, and ticks tasks done (a failure is ignored)", async () => {
    const updateTask = vi.fn(async () => Promise.reject(new Error("offline")));
    const api = fakeApi({ agenda: agendaOf([item(1, { kind: "reminder" }), item(2)]), updateTask });
    renderFramed("today", TodayWidget, { api });
    const [reminderRow, taskRow] = await screen.findAllByRole("listitem");
    expect(reminderRow?.textContent).toContain("🔔");
    expect(screen.queryByText(/more/)).toBeNull();
    await userEvent.click(within(taskRow!).getByRole("checkbox", { name: "Done" }));
    expect(updateTask).toHaveBeenCalledWith(ulid(2), { status: "done" });
    expect(screen.getByRole("alert").textContent).toBe("");
    expect((within(taskRow!).getByRole("checkbox") as HTMLInputElement).disabled).toBe(false);
  });

  it("says nothing is left only after a load that said so", async () => {
    renderFramed("today", TodayWidget, { api: fakeApi({ agenda: agendaOf([ended]) }) });
    expect(screen.getByText("Loading…")).toBeTruthy();
    expect(await screen.findByText("Nothing left today ✓")).toBeTruthy();
  });

  it("a failed load says so, never that nothing is left, and keeps what it showed", async () => {
    const agenda = vi.fn(async () => ({ items: [item(1)] }));
    const api = fakeApi({ agenda });
    const { props, rerender } = renderFramed("today", TodayWidget, { api });
    await screen.findByText("1 left today");
    agenda.mockRejectedValue(new Error("offline"));
    await act(async () => rerender({ state: { ...props.state, live: { ...props.state.live, changes: 1 } } }));
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    expect(screen.getByText("Item 1")).toBeTruthy();
  });

  it("a first load that fails never says nothing is left", async () => {
    renderFramed("today", TodayWidget, {
      api: fakeApi({ agenda: vi.fn(async () => Promise.reject(new Error("x"))) }),
    });
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    expect(screen.queryByText("Nothing left today ✓")).toBeNull();
  });

  it("signed out: no claim and nothing loaded", () => {
    const { view } = renderFramed("today", TodayWidget, { api: null });
    expect(view.container.querySelector(".wframe-body")?.textContent).toBe("");
  });

  it("reloads when the server announces a change", async () => {
    const agenda = agendaOf([item(1)]);
    const api = fakeApi({ agenda });
    const { props, rerender } = renderFramed("today", TodayWidget, { api });
    await screen.findByText("1 left today");
    await act(async () => rerender({ state: { ...props.state, live: { ...props.state.live, changes: 1 } } }));
    expect(agenda).toHaveBeenCalledTimes(2);
  });
});
