// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { performActionOn } from "../../../../testing/main-actions";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createKvStore } from "../../../../shared/platform/kv-store";
import type { ApiClient } from "../../../../shared/api";
import type { Reminder, Task } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { ActionContext, NavigationContext } from "../../context";
import { groupingKey } from "./rows";
import { TasksView } from "./TasksView";
import { reminder, task, ulid } from "../../../../testing/task-rows";
import { expectIsolated, hostileText } from "../../../../testing/bidi";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(cleanup);

const now = new Date(2026, 11, 16, 9, 0);
const at = (hours: number) => new Date(2026, 11, 16, hours, 0).toISOString();

const active = new Set(["pending", "sent", "escalating"]);

function fakeServer(tasks: Task[], reminders: Reminder[] = []) {
  const server = {
    tasks,
    allTasks: vi.fn(async (status: string) => server.tasks.filter((t) => t.status === status)),
    reminders: vi.fn(async (state: string) => ({
      items: state === "all" ? reminders : reminders.filter((r) => active.has(r.state)),
    })),
    updateTask: vi.fn(async (_id: string, _patch: unknown) => ({})),
    deleteTask: vi.fn(async () => undefined),
    ack: vi.fn(async () => ({})),
    snoozeTask: vi.fn(async () => ({})),
    stopRepeating: vi.fn(async () => ({})),
    breakdown: vi.fn(async () => ({})),
    startFocus: vi.fn(async () => ({})),
    updateReminder: vi.fn(async (_id: string, _patch: unknown) => ({})),
  };
  return server;
}

type FakeServer = ReturnType<typeof fakeServer>;

function show(api: FakeServer, reloadKey = 0) {
  const performAction = performActionOn(api);
  const navigation = { go: vi.fn(), askCoach: vi.fn() };
  const ui = (key: number, time = now) => (
    <ActionContext.Provider value={{ performAction, showNotice: vi.fn(), snoozeShortMin: 15 }}>
      <NavigationContext.Provider value={navigation}>
        <TasksView api={api as unknown as ApiClient} now={time} reloadKey={key} kv={createKvStore()} />
      </NavigationContext.Provider>
    </ActionContext.Provider>
  );
  const view = render(ui(reloadKey));
  return {
    ...view,
    performAction,
    navigation,
    reload: (key: number) => view.rerender(ui(key)),
    /** The minute clock moves on. */
    tick: (time: Date) => view.rerender(ui(reloadKey, time)),
  };
}

const rowOf = (title: string) => screen.getByRole("button", { name: title }).closest(".row") as HTMLElement;

describe("the list", () => {
  it("loads todo, then doing, then the open reminders, and groups by time unless area is stored", async () => {
    const api = fakeServer([
      task(1, { title: "Pay rent", status: "todo", area: "admin", scheduledAt: at(9) }),
      task(2, { title: "Write report", status: "doing", area: "job", scheduledAt: null, dueAt: null }),
    ]);
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    expect(api.allTasks.mock.calls).toEqual([["todo"], ["doing"]]);
    expect(api.reminders).toHaveBeenCalledWith("open");
    expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual(["Now", "Later"]);

    await userEvent.click(screen.getByRole("radio", { name: "By area" }));
    expect(localStorage.getItem(groupingKey)).toBe("area");
    // The list follows in the background.
    await waitFor(() =>
      expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual([
        "Work",
        "Errands",
      ]),
    );
  });

  it("starts grouped by area when that is stored", async () => {
    localStorage.setItem(groupingKey, "area");
    show(fakeServer([task(1, { title: "Pay rent" })]));
    await screen.findByRole("button", { name: "Pay rent" });
    expect((screen.getByRole("radio", { name: "By area" }) as HTMLInputElement).checked).toBe(true);
  });

  it("an area filter drops reminders of no task; the current chip again shows all", async () => {
    const api = fakeServer(
      [task(1, { title: "Pay rent", area: "admin" }), task(2, { title: "Run", area: "health" })],
      [reminder(9, { targetType: "free", targetId: null, message: "Water the plants", state: "pending" })],
    );
    show(api);
    await screen.findByText("Water the plants");
    const filters = screen.getByRole("group", { name: "Filter by area" });
    const chips = within(filters).getAllByRole("button");
    const health = chips.at(2) as HTMLElement;
    expect(chips.map((c) => c.textContent)).toEqual(["All", expect.any(String), expect.any(String)]);
    await userEvent.click(health);
    await waitFor(() => expect(screen.queryByText("Water the plants")).toBeNull());
    expect(screen.queryByRole("button", { name: "Pay rent" })).toBeNull();
    expect(screen.getByRole("button", { name: "Run" })).toBeTruthy();
    expect(health.getAttribute("aria-pressed")).toBe("true");
    await userEvent.click(health);
    expect(await screen.findByText("Water the plants")).toBeTruthy();
  });

  it("reminders only: rows with a reminder by firing time, or the reminders' empty text", async () => {
    const api = fakeServer([task(1, { title: "Pay rent" })]);
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    await userEvent.click(screen.getByRole("checkbox", { name: "Only with a reminder 🔔" }));
    expect(await screen.findByText("No open reminders.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Pay rent" })).toBeNull();
  });

  it("an empty list says so", async () => {
    show(fakeServer([]));
    expect(await screen.findByText("No open tasks or reminders.")).toBeTruthy();
  });

  it("handled reminders load with state all and show their state, without actions", async () => {
    const api = fakeServer(
      [],
      [
        reminder(9, {
          targetType: "free",
          targetId: null,
          message: "Old call",
          state: "expired",
          fireAt: at(7),
        }),
      ],
    );
    show(api);
    await screen.findByText("No open tasks or reminders.");
    await userEvent.click(screen.getByRole("checkbox", { name: "Also show handled reminders" }));
    const handled = await screen.findByRole("region", { name: "Handled reminders" });
    expect(api.reminders).toHaveBeenLastCalledWith("all");
    expect(within(handled).getByText("Old call")).toBeTruthy();
    expect(within(handled).getByText("Expired")).toBeTruthy();
    expect(within(handled).queryByRole("button")).toBeNull();
  });

  it("shows someone's text with direction controls isolated: in task rows, reminder rows and handled reminders", async () => {
    const free = { targetType: "free" as const, targetId: null, message: hostileText };
    const api = fakeServer(
      [task(1, { title: hostileText, scheduledAt: at(9) })],
      [reminder(8, { ...free, fireAt: at(10) }), reminder(9, { ...free, state: "expired", fireAt: at(7) })],
    );
    const { container } = show(api);
    await waitFor(() => expect(container.querySelectorAll(".row")).toHaveLength(2));
    await userEvent.click(screen.getByRole("checkbox", { name: "Also show handled reminders" }));
    await screen.findByRole("region", { name: "Handled reminders" });
    expect(expectIsolated(container)).toBe(3);
  });
});

describe("a row", () => {
  it("a double press on done completes the task once", async () => {
    const api = fakeServer([task(1, { title: "Pay rent" })]);
    let finish!: () => void;
    api.updateTask.mockImplementation(() => new Promise((resolve) => (finish = () => resolve({}))));
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    const done = within(rowOf("Pay rent")).getByRole("button", { name: "Done" });
    fireEvent.click(done);
    fireEvent.click(done);
    expect((done as HTMLButtonElement).disabled).toBe(true);
    await act(async () => finish());
    expect(api.updateTask).toHaveBeenCalledTimes(1);
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), { status: "done" });
  });

  it("done on a reminder row acks it", async () => {
    const api = fakeServer(
      [],
      [reminder(9, { targetType: "free", targetId: null, message: "Water", state: "sent" })],
    );
    show(api);
    const row = (await screen.findByText("Water")).closest(".row") as HTMLElement;
    await userEvent.click(within(row).getByRole("button", { name: "Done" }));
    expect(api.ack).toHaveBeenCalledWith(ulid(9), { action: "done" });
  });

  it("a task with a waiting reminder snoozes the reminder", async () => {
    const api = fakeServer(
      [task(1, { title: "Pay rent" })],
      [reminder(9, { targetId: ulid(1), state: "sent" })],
    );
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    const row = rowOf("Pay rent");
    await userEvent.click(within(row).getByRole("button", { name: "Snooze" }));
    await userEvent.click(within(row).getByRole("button", { name: "1 hour" }));
    expect(api.ack).toHaveBeenCalledWith(ulid(9), { action: "snooze", preset: "1h" });
    expect(api.snoozeTask).not.toHaveBeenCalled();
  });

  it("a repeating task offers to stop repeating; a rule it cannot read shows nothing", async () => {
    const rule = "DTSTART;TZID=Asia/Jerusalem:20261201T090000\nRRULE:FREQ=WEEKLY;BYDAY=MO";
    const api = fakeServer([
      task(1, { title: "Gym", rrule: rule }),
      task(2, { title: "Odd", rrule: "FREQ=YEARLY" }),
    ]);
    show(api);
    await screen.findByRole("button", { name: "Gym" });
    expect(within(rowOf("Gym")).getByLabelText("Repeats")).toBeTruthy();
    await userEvent.click(within(rowOf("Gym")).getByRole("button", { name: "Stop repeating" }));
    expect(api.stopRepeating).toHaveBeenCalledWith(ulid(1));
    expect(within(rowOf("Odd")).queryByLabelText("Repeats")).toBeNull();
    expect(within(rowOf("Odd")).queryByRole("button", { name: "Stop repeating" })).toBeNull();
  });

  it("a step shows ↳ and no area; its parent offers no break-down", async () => {
    const api = fakeServer([
      task(1, { title: "Move house", createdAt: "2026-12-01T00:00:00Z" }),
      task(2, { title: "Pack books", parentId: ulid(1), createdAt: "2026-12-02T00:00:00Z" }),
    ]);
    show(api);
    await screen.findByRole("button", { name: "Move house" });
    expect(rowOf("Pack books")?.classList.contains("step")).toBe(true);
    expect(rowOf("Pack books").textContent).toContain("↳");
    expect(rowOf("Pack books").querySelector(".chip[data-area]")).toBeNull();
    expect(within(rowOf("Move house")).queryByRole("button", { name: "Break into steps" })).toBeNull();
    await userEvent.click(within(rowOf("Pack books")).getByRole("button", { name: "Break into steps" }));
    expect(api.breakdown).toHaveBeenCalledWith(ulid(2));
  });

  it("the inline editor saves the trimmed title and the time, or cancels without a call", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", scheduledAt: null })]);
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    await userEvent.click(within(rowOf("Pay rent")).getByRole("button", { name: "Edit" }));
    const title = screen.getByRole("textbox", { name: "Title" });
    expect(document.activeElement).toBe(title);
    await userEvent.clear(title);
    await userEvent.type(title, "  Pay the rent ");
    fireEvent.change(screen.getByLabelText("When"), { target: { value: "2026-12-17T10:30" } });
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), {
      title: "Pay the rent",
      scheduledAt: new Date(2026, 11, 17, 10, 30).toISOString(),
    });
    expect(screen.queryByRole("textbox", { name: "Title" })).toBeNull();
  });

  it("what is typed in the inline editor while its save runs stays in it, to be saved too", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", scheduledAt: null })]);
    let release: () => void = () => undefined;
    api.updateTask.mockImplementationOnce(async () => {
      await new Promise<void>((done) => (release = done));
      return {};
    });
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    await userEvent.click(within(rowOf("Pay rent")).getByRole("button", { name: "Edit" }));
    const title = screen.getByRole("textbox", { name: "Title" }) as HTMLInputElement;
    await userEvent.type(title, " today");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await userEvent.type(title, " by noon");
    await act(async () => release());
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveProperty("value", "Pay rent today by noon");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateTask).toHaveBeenLastCalledWith(ulid(1), {
      title: "Pay rent today by noon",
      scheduledAt: null,
    });
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "Title" })).toBeNull());
  });

  it("the editor and an open reminder panel stay open with what is typed when the row moves to another group", async () => {
    const halfPast = (hours: number) => new Date(2026, 11, 16, hours, 30).toISOString();
    const api = fakeServer(
      [
        task(1, { title: "Pay rent", scheduledAt: halfPast(10) }),
        task(2, { title: "Call the bank", scheduledAt: halfPast(10) }),
      ],
      [reminder(3, { targetType: "task", targetId: ulid(2), fireAt: halfPast(10), state: "pending" })],
    );
    const view = show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual(["Today"]);
    await userEvent.click(within(rowOf("Pay rent")).getByRole("button", { name: "Edit" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Title" }), " on Monday");
    await userEvent.click(within(rowOf("Call the bank")).getByRole("button", { name: /^Reminder / }));
    await userEvent.click(screen.getByRole("button", { name: "🕒 Change time" }));
    fireEvent.change(screen.getByLabelText("When", { selector: ".reminder-panel input" }), {
      target: { value: "2026-12-16T11:15" },
    });

    // Within the hour of their time: both rows move to "Now", drawn anew there.
    view.tick(new Date(2026, 11, 16, 9, 45));
    await waitFor(() =>
      expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual(["Now"]),
    );
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveProperty("value", "Pay rent on Monday");
    expect(screen.getByLabelText("When", { selector: ".reminder-panel input" })).toHaveProperty(
      "value",
      "2026-12-16T11:15",
    );
    const editor = document.querySelector<HTMLElement>("form.row.editing")!;
    await userEvent.click(within(editor).getByRole("button", { name: "Save" }));
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), {
      title: "Pay rent on Monday",
      scheduledAt: halfPast(10),
    });
  });

  it("a second bell of the row opens its own panel clean, and Save changes only that reminder", async () => {
    const api = fakeServer(
      [task(1, { title: "Pay rent", scheduledAt: at(12) })],
      [
        reminder(2, { targetType: "task", targetId: ulid(1), fireAt: at(10), state: "pending" }),
        reminder(3, { targetType: "task", targetId: ulid(1), fireAt: at(11), state: "pending" }),
      ],
    );
    show(api);
    await screen.findByRole("button", { name: "Pay rent" });
    const [first, second] = within(rowOf("Pay rent")).getAllByRole("button", { name: /^Reminder / });
    await userEvent.click(first!);
    await userEvent.click(screen.getByRole("button", { name: "🕒 Change time" }));
    const typed = () => screen.getByLabelText("When", { selector: ".reminder-panel input" });
    fireEvent.change(typed(), { target: { value: "2026-12-16T15:00" } });
    await userEvent.click(second!);
    // The second reminder's panel: no form left over from the first.
    expect(screen.queryByLabelText("When", { selector: ".reminder-panel input" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "🕒 Change time" }));
    expect(typed()).toHaveProperty("value", "2026-12-16T11:00");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateReminder.mock.calls).toEqual([[ulid(3), { fireAt: at(11) }]]);
    // Closed and opened again, a panel starts from what is stored.
    await userEvent.click(first!);
    expect(screen.queryByLabelText("When", { selector: ".reminder-panel input" })).toBeNull();
  });
});

describe("the task panel", () => {
  async function openPanel(api: FakeServer) {
    const shown = show(api);
    await userEvent.click(await screen.findByRole("button", { name: "Pay rent" }));
    return { ...shown, panel: screen.getByRole("complementary", { name: "Task details" }) };
  }

  it("opens with the focus on its heading, beside the list", async () => {
    const { panel, container } = await openPanel(fakeServer([task(1, { title: "Pay rent" })]));
    expect(document.activeElement).toBe(within(panel).getByRole("heading", { name: "Task details" }));
    expect(container.querySelector(".tasks-view")?.classList.contains("with-panel")).toBe(true);
    expect(screen.getByRole("button", { name: "Pay rent" }).getAttribute("aria-expanded")).toBe("true");
  });

  it("Escape commits the field being edited, then closes", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", estimateMin: 15 })]);
    const { panel } = await openPanel(api);
    const estimate = within(panel).getByRole("spinbutton", { name: "How long (min)" });
    await userEvent.clear(estimate);
    await userEvent.type(estimate, "40");
    await userEvent.keyboard("{Escape}");
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), { estimateMin: 40 });
    expect(screen.queryByRole("complementary")).toBeNull();
  });

  it("an estimate the server did not take shows the stored one again, also after the reload that follows", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", estimateMin: 50 })]);
    api.updateTask.mockRejectedValue(new Error("no connection"));
    const { panel, reload } = await openPanel(api);
    const estimate = within(panel).getByRole("spinbutton", { name: "How long (min)" });
    await userEvent.clear(estimate);
    await userEvent.type(estimate, "35");
    await userEvent.tab();
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), { estimateMin: 35 });
    await waitFor(() => expect(estimate).toHaveProperty("value", "50"));
    reload(1);
    await waitFor(() => expect(api.allTasks).toHaveBeenCalledTimes(4));
    expect(estimate).toHaveProperty("value", "50");
  });

  it.each([
    ["a short title shows the stored one again", "Title", "Pay rent", { title: "Pay rent soon" }],
    ["long notes stay where they were typed", "Notes", "old soon", { notes: "old soon" }],
  ])("a change the server did not take: %s, also after the reload", async (_, name, shown, patch) => {
    const api = fakeServer([task(1, { title: "Pay rent", notes: "old" })]);
    api.updateTask.mockRejectedValue(new Error("no connection"));
    const { panel, reload } = await openPanel(api);
    const field = within(panel).getByRole("textbox", { name });
    await userEvent.type(field, " soon");
    await userEvent.tab();
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), patch);
    await waitFor(() => expect(field).toHaveProperty("value", shown));
    reload(1);
    await waitFor(() => expect(api.allTasks).toHaveBeenCalledTimes(4));
    expect(field).toHaveProperty("value", shown);
  });

  it.each([
    ["the title", "Title", "Pay rent soon", { title: "Pay rent soon" }],
    ["the estimate", "How long (min)", "35", { estimateMin: 35 }],
    ["the time", "When", "2026-12-17T10:00", { scheduledAt: new Date(2026, 11, 17, 10).toISOString() }],
    ["the due date", "Due", "2026-12-18T17:30", { dueAt: new Date(2026, 11, 18, 17, 30).toISOString() }],
  ])("%s the server did not take, typed again once it is back, is sent", async (_, name, typed, patch) => {
    const api = fakeServer([task(1, { title: "Pay rent", estimateMin: 50 })]);
    api.updateTask.mockRejectedValueOnce(new Error("no connection"));
    const { panel } = await openPanel(api);
    const field = within(panel).getByLabelText(name) as HTMLInputElement;
    const enter = async () => {
      await userEvent.click(field);
      fireEvent.change(field, { target: { value: typed } });
      await userEvent.tab();
    };
    await enter();
    await waitFor(() => expect(field.value).not.toBe(typed));
    await enter();
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledTimes(2));
    expect(api.updateTask.mock.calls).toEqual([
      [ulid(1), patch],
      [ulid(1), patch],
    ]);
  });

  it("notes the server did not take are sent again when the field is left again", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", notes: "old" })]);
    api.updateTask.mockRejectedValueOnce(new Error("no connection"));
    const { panel } = await openPanel(api);
    const notes = within(panel).getByRole("textbox", { name: "Notes" });
    await userEvent.type(notes, " soon");
    await userEvent.tab();
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledTimes(1));
    await userEvent.click(notes);
    await userEvent.tab();
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledTimes(2));
    expect(api.updateTask).toHaveBeenLastCalledWith(ulid(1), { notes: "old soon" });
  });

  it("notes the server did not take outlive the panel and a restart, until they are saved", async () => {
    const api = fakeServer([
      task(1, { title: "Pay rent", notes: "old" }),
      task(2, { title: "Call mum", notes: "bring cake" }),
    ]);
    api.updateTask.mockRejectedValueOnce(new Error("no connection"));
    const first = await openPanel(api);
    await userEvent.type(within(first.panel).getByRole("textbox", { name: "Notes" }), " soon");
    await userEvent.tab();
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledTimes(1));
    await userEvent.click(within(first.panel).getByRole("button", { name: "Close" }));
    // Another task's panel is not offered them.
    await userEvent.click(screen.getByRole("button", { name: "Call mum" }));
    const other = screen.getByRole("complementary", { name: "Task details" });
    expect(within(other).getByRole("textbox", { name: "Notes" })).toHaveProperty("value", "bring cake");
    first.unmount();

    const again = await openPanel(api);
    const notes = within(again.panel).getByRole("textbox", { name: "Notes" });
    expect(notes).toHaveProperty("value", "old soon");
    await userEvent.click(notes);
    await userEvent.tab();
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledTimes(2));
    expect(api.updateTask).toHaveBeenLastCalledWith(ulid(1), { notes: "old soon" });
    again.unmount();

    // Saved: what the server holds shows, also once it changed elsewhere.
    api.tasks = [task(1, { title: "Pay rent", notes: "paid" })];
    const saved = await openPanel(api);
    expect(within(saved.panel).getByRole("textbox", { name: "Notes" })).toHaveProperty("value", "paid");
  });

  it("a reload does not overwrite the field being edited", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", notes: "old" })]);
    const { panel, reload } = await openPanel(api);
    const notes = within(panel).getByRole("textbox", { name: "Notes" });
    await userEvent.click(notes);
    await userEvent.type(notes, " and new");
    api.tasks = [task(1, { title: "Pay rent", notes: "changed elsewhere" })];
    reload(1);
    await waitFor(() => expect(api.allTasks).toHaveBeenCalledTimes(4));
    expect((notes as HTMLInputElement).value).toBe("old and new");
    await userEvent.tab();
    expect(api.updateTask).toHaveBeenCalledWith(ulid(1), { notes: "old and new" });
  });

  it("an emptied title sends nothing and shows the stored title again; emptied notes send null", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", notes: "card" })]);
    const { panel } = await openPanel(api);
    const title = within(panel).getByRole("textbox", { name: "Title" });
    await userEvent.clear(title);
    await userEvent.tab();
    expect((title as HTMLInputElement).value).toBe("Pay rent");
    await userEvent.clear(within(panel).getByRole("textbox", { name: "Notes" }));
    await userEvent.tab();
    expect(api.updateTask.mock.calls).toEqual([[ulid(1), { notes: null }]]);
  });

  it("energy and activation send one field each; — sends null", async () => {
    const api = fakeServer([task(1, { title: "Pay rent", energy: "low", activationCost: "high" })]);
    const { panel } = await openPanel(api);
    await userEvent.click(within(panel).getByRole("radio", { name: "medium" }));
    await userEvent.click(within(panel).getByRole("radio", { name: "Not set" }));
    expect(api.updateTask.mock.calls).toEqual([
      [ulid(1), { energy: "medium" }],
      [ulid(1), { activationCost: null }],
    ]);
  });

  it("the assistant's help starts a focus session and opens the focus view, or asks the coach", async () => {
    const api = fakeServer([task(1, { title: "Pay rent" })]);
    const { panel, navigation } = await openPanel(api);
    await userEvent.click(within(panel).getByRole("button", { name: "🎯 Start a focus session" }));
    expect(api.startFocus).toHaveBeenCalledWith({ taskId: ulid(1) });
    expect(navigation.go).toHaveBeenCalledWith("focus");
    await userEvent.click(within(panel).getByRole("button", { name: "⏱️ Estimate the time" }));
    expect(navigation.askCoach).toHaveBeenCalledWith(
      'About how long will "Pay rent" take? If you can, set the estimate on the task.',
    );
  });

  it("lists the open steps, ticks one done, and goes when its task leaves the list", async () => {
    const api = fakeServer([
      task(1, { title: "Pay rent" }),
      task(2, { title: "Find the IBAN", parentId: ulid(1), estimateMin: 5 }),
    ]);
    const { panel, reload } = await openPanel(api);
    const steps = within(panel).getByRole("region", { name: "Steps" });
    expect(within(steps).getByText("5 min")).toBeTruthy();
    expect(within(panel).queryByRole("button", { name: /Break it down/ })).toBeNull();
    await userEvent.click(within(steps).getByRole("checkbox", { name: "Find the IBAN" }));
    expect(api.updateTask).toHaveBeenCalledWith(ulid(2), { status: "done" });
    api.tasks = [];
    reload(1);
    await waitFor(() => expect(screen.queryByRole("complementary")).toBeNull());
  });
});
