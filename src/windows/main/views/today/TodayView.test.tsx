// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import { type AgendaItem, type DayPlan, Task } from "../../../../shared/model";
import { task as taskRecord, ulid } from "../../../../testing/model-fixtures";
import { switchLocale } from "../../../../shared/strings";
import { ActionContext } from "../../context";
import { deferred, performActionOn } from "../../../../testing/main-actions";
import { TodayView } from "./TodayView";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const now = new Date(2026, 11, 16, 12, 0);
const at = (hours: number, minutes = 0) => new Date(2026, 11, 16, hours, minutes).toISOString();

function item(n: number, fields: Partial<AgendaItem> = {}): AgendaItem {
  return {
    kind: "task",
    id: ulid(n),
    title: `Item ${n}`,
    at: at(9),
    timing: "scheduled",
    endsAt: null,
    allDay: false,
    rolledOver: false,
    importance: null,
    reminders: [],
    ...fields,
  };
}

const task = (n: number, fields: Partial<Record<keyof Task, unknown>> = {}) =>
  Task.parse({ ...taskRecord(), id: ulid(n), title: `Task ${n}`, scheduledAt: null, ...fields });

function fakeServer(items: AgendaItem[] = [], tasks: Task[] = []) {
  return {
    agenda: vi.fn(async (_from: string, _to: string) => ({ items })),
    allTasks: vi.fn(async (status: string) => tasks.filter((t) => t.status === status)),
    updateTask: vi.fn(async () => ({})),
    ack: vi.fn(async () => ({})),
    snoozeTask: vi.fn(async () => ({})),
    dayPlan: vi.fn(async (_ids?: string[]): Promise<DayPlan> => ({ energy: "medium", blocks: [] })),
    applyDayPlan: vi.fn(async (_body: unknown) => ({ tasks: [], groupId: "g" })),
  };
}
type FakeServer = ReturnType<typeof fakeServer>;

function show(api: FakeServer, planSeq = 0) {
  const performAction = performActionOn(api);
  const showNotice = vi.fn();
  const ui = (seq: number, client: FakeServer | null = api) => (
    <ActionContext.Provider value={{ performAction, showNotice, snoozeShortMin: 15 }}>
      <TodayView api={client as unknown as ApiClient} now={now} reloadKey={0} planSeq={seq} />
    </ActionContext.Provider>
  );
  const view = render(ui(planSeq));
  return {
    performAction,
    showNotice,
    rerender: (seq: number, client?: FakeServer | null) => view.rerender(ui(seq, client)),
    unmount: view.unmount,
  };
}

const timeline = () => screen.getByRole("region", { name: "Your day" });
const rowOf = (text: string) => screen.getByText(text).closest("li") as HTMLElement;

describe("the timeline", () => {
  it("asks for today's agenda and puts the now line before the first coming item", async () => {
    const api = fakeServer([item(1, { at: at(9) }), item(2, { kind: "event", at: at(13), endsAt: at(14) })]);
    show(api);
    await screen.findByText("Item 2");
    expect(api.agenda).toHaveBeenCalledWith(
      new Date(2026, 11, 16).toISOString(),
      new Date(2026, 11, 17).toISOString(),
    );
    const entries = within(timeline()).getAllByRole("listitem");
    expect(entries.map((li) => li.getAttribute("aria-label") ?? li.className)).toEqual([
      "tl-row kind-task movable",
      "Now",
      "tl-row kind-event fixed after-now",
    ]);
    expect(within(rowOf("Item 2")).getByText("13:00 – 14:00")).toBeTruthy();
    expect(within(rowOf("Item 2")).queryByRole("button")).toBeNull();
  });

  it("an empty day says so and has no now line", async () => {
    show(fakeServer());
    await within(timeline()).findByText("Nothing planned for today.");
    expect(screen.queryByRole("listitem", { name: "Now" })).toBeNull();
  });

  it("a failed load says so", async () => {
    const api = fakeServer();
    api.agenda.mockRejectedValue(new Error("down"));
    show(api);
    await within(timeline()).findByText(/didn’t load|couldn’t|load/i);
  });

  it("an event's reminders: a bell with its time before the start, a bare bell at the start", async () => {
    const event = item(1, {
      kind: "event",
      at: at(15),
      reminders: [
        { id: ulid(8), fireAt: at(14, 30), level: "normal", state: "pending" },
        { id: ulid(9), fireAt: at(15), level: "normal", state: "pending" },
      ],
    });
    show(fakeServer([event]));
    await screen.findByText("Item 1");
    expect(within(rowOf("Item 1")).getByText("🔔 14:30")).toBeTruthy();
    expect(within(rowOf("Item 1")).getByText("🔔")).toBeTruthy();
  });

  it.each([
    ["a task is completed", item(1), "updateTask", [ulid(1), { status: "done" }]],
    ["a reminder is acked", item(1, { kind: "reminder" }), "ack", [ulid(1), { action: "done" }]],
  ] as const)("done: %s", async (_case, row, method, args) => {
    const api = fakeServer([row]);
    show(api);
    await screen.findByText("Item 1");
    await userEvent.click(within(rowOf("Item 1")).getByRole("button", { name: "Done" }));
    expect(api[method]).toHaveBeenCalledWith(...args);
  });

  it.each([
    [
      "a reminder snoozes itself",
      item(1, { kind: "reminder" }),
      "ack",
      [ulid(1), { action: "snooze", preset: "1h" }],
    ],
    [
      "a task with a waiting reminder snoozes the reminder",
      item(1, { reminders: [{ id: ulid(9), fireAt: at(9), level: "normal", state: "sent" }] }),
      "ack",
      [ulid(9), { action: "snooze", preset: "1h" }],
    ],
    [
      "a task with a pending reminder snoozes the task",
      item(1, { reminders: [{ id: ulid(9), fireAt: at(14), level: "normal", state: "pending" }] }),
      "snoozeTask",
      [ulid(1), { preset: "1h" }],
    ],
  ] as const)("snooze: %s", async (_case, row, method, args) => {
    const api = fakeServer([row]);
    show(api);
    await screen.findByText("Item 1");
    await userEvent.click(within(rowOf("Item 1")).getByRole("button", { name: "Snooze" }));
    await userEvent.click(screen.getByRole("button", { name: "1 hour" }));
    await waitFor(() => expect(api[method]).toHaveBeenCalledWith(...args));
  });
});

describe("fit in", () => {
  const fitIn = () => screen.getByRole("region", { name: "Fit in today" });

  it("lists the tasks without a time and applies the first block's start", async () => {
    const api = fakeServer([], [task(1, { estimateMin: 25 }), task(2, { scheduledAt: at(15) })]);
    api.dayPlan.mockResolvedValue({
      energy: "medium",
      blocks: [{ taskId: ulid(1), title: "Task 1", estimateMin: 25, startAt: at(16) }],
    });
    show(api);
    const row = (await within(fitIn()).findByText("Task 1")).closest("li") as HTMLElement;
    expect(within(fitIn()).queryByText("Task 2")).toBeNull();
    expect(within(row).getByText("25 min")).toBeTruthy();
    await userEvent.click(within(row).getByRole("button", { name: "Fit in" }));
    expect(api.dayPlan).toHaveBeenCalledWith([ulid(1)]);
    expect(api.applyDayPlan).toHaveBeenCalledWith({ blocks: [{ taskId: ulid(1), startAt: at(16) }] });
  });

  it.each([
    ["a failed plan", () => Promise.reject(new Error("down")), "That didn’t work"],
    ["an empty plan", async () => ({ energy: "low", blocks: [] }), "That didn’t work"],
    [
      "a plan without a time",
      async () => ({
        energy: "low",
        blocks: [{ taskId: ulid(1), title: "Task 1", estimateMin: null, startAt: null }],
      }),
      "No free time left today for this one.",
    ],
  ] as const)("%s shows a notice and applies nothing", async (_case, reply, notice) => {
    const api = fakeServer([], [task(1)]);
    api.dayPlan.mockImplementation(reply as () => Promise<DayPlan>);
    const { showNotice } = show(api);
    await userEvent.click(await within(fitIn()).findByRole("button", { name: "Fit in" }));
    expect(showNotice).toHaveBeenCalledWith(notice);
    expect(api.applyDayPlan).not.toHaveBeenCalled();
  });

  it("locks every fit-in button while one runs", async () => {
    const api = fakeServer([], [task(1), task(2)]);
    const plan = deferred<DayPlan>();
    api.dayPlan.mockReturnValue(plan.promise);
    show(api);
    await within(fitIn()).findByText("Task 2");
    const [first, second] = within(fitIn()).getAllByRole("button", { name: "Fit in" });
    await userEvent.click(first as HTMLElement);
    expect(second).toHaveProperty("disabled", true);
    await userEvent.click(second as HTMLElement);
    expect(api.dayPlan).toHaveBeenCalledTimes(1);
    await act(async () =>
      plan.resolve({
        energy: "low",
        blocks: [{ taskId: ulid(1), title: "", estimateMin: null, startAt: at(16) }],
      }),
    );
    expect(second).toHaveProperty("disabled", false);
  });

  it("says so when there is nothing to fit in", async () => {
    show(fakeServer([], [task(1, { scheduledAt: at(15) })]));
    await within(fitIn()).findByText("No tasks without a time ✓");
  });

  it("a list that could not load says so, never that nothing is left", async () => {
    const api = fakeServer();
    api.allTasks.mockRejectedValue(new Error("offline"));
    show(api);
    await within(fitIn()).findByText("Couldn’t load.");
    expect(within(fitIn()).queryByText("No tasks without a time ✓")).toBeNull();
  });
});

describe("the day plan", () => {
  const proposal: DayPlan = {
    energy: "high",
    blocks: [
      { taskId: ulid(1), title: "Write", estimateMin: 30, startAt: at(13) },
      { taskId: ulid(2), title: "Call", estimateMin: null, startAt: at(14) },
      { taskId: ulid(3), title: "Tidy", estimateMin: null, startAt: null },
    ],
  };

  it("proposes on request; a block taken out is left out of the approval", async () => {
    const api = fakeServer();
    api.dayPlan.mockResolvedValue(proposal);
    show(api);
    await userEvent.click(screen.getByRole("button", { name: "🪄 Help me plan my day" }));
    const card = await screen.findByRole("region", { name: "A plan for today" });
    expect(api.dayPlan).toHaveBeenCalledWith();
    expect(within(card).getByText("For high energy")).toBeTruthy();
    expect(within(card).getByText("No free time left today")).toBeTruthy();
    const [takeOut] = within(card).getAllByRole("button", { name: "Take out" });
    await userEvent.click(takeOut as HTMLElement);
    const putBack = within(card).getByRole("button", { name: "Put back" });
    expect(putBack.getAttribute("aria-pressed")).toBe("true");
    expect(putBack.closest("li")?.className).toContain("removed");
    await userEvent.click(within(card).getByRole("button", { name: "Approve the plan" }));
    expect(api.applyDayPlan).toHaveBeenCalledWith({ blocks: [{ taskId: ulid(2), startAt: at(14) }] });
    expect(screen.queryByRole("region", { name: "A plan for today" })).toBeNull();
  });

  it("no approval once every block with a time is out; a failed approval keeps the proposal", async () => {
    const api = fakeServer();
    api.dayPlan.mockResolvedValue(proposal);
    api.applyDayPlan.mockRejectedValue(new Error("400"));
    show(api);
    await userEvent.click(screen.getByRole("button", { name: "🪄 Help me plan my day" }));
    const card = await screen.findByRole("region", { name: "A plan for today" });
    await userEvent.click(within(card).getByRole("button", { name: "Approve the plan" }));
    expect(screen.getByRole("region", { name: "A plan for today" })).toBeTruthy();
    for (const button of within(card).getAllByRole("button", { name: "Take out" }))
      await userEvent.click(button);
    expect(within(card).queryByRole("button", { name: "Approve the plan" })).toBeNull();
    await userEvent.click(within(card).getByRole("button", { name: "Not now" }));
    expect(screen.getByRole("button", { name: "🪄 Help me plan my day" })).toBeTruthy();
  });

  it("a failed proposal says so beside the button", async () => {
    const api = fakeServer();
    api.dayPlan.mockRejectedValue(new Error("down"));
    show(api);
    await userEvent.click(screen.getByRole("button", { name: "🪄 Help me plan my day" }));
    expect(await screen.findByText("That didn’t work")).toBeTruthy();
  });

  it("asks once per plan request, not again on the next visit, and a late answer loses to a newer one", async () => {
    const api = fakeServer();
    const first = deferred<DayPlan>();
    const second = deferred<DayPlan>();
    api.dayPlan.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const view = show(api, 101);
    expect(screen.getByRole("button", { name: "Planning…" })).toHaveProperty("disabled", true);
    view.rerender(102);
    expect(api.dayPlan).toHaveBeenCalledTimes(2);
    await act(async () =>
      second.resolve({
        energy: "low",
        blocks: [{ taskId: ulid(2), title: "Newer", estimateMin: null, startAt: at(14) }],
      }),
    );
    await act(async () =>
      first.resolve({
        energy: "low",
        blocks: [{ taskId: ulid(1), title: "Older", estimateMin: null, startAt: at(13) }],
      }),
    );
    expect(screen.getByText("Newer")).toBeTruthy();
    expect(screen.queryByText("Older")).toBeNull();

    view.unmount();
    show(api, 102);
    await screen.findByText("Nothing planned for today.");
    expect(api.dayPlan).toHaveBeenCalledTimes(2);
  });
});
