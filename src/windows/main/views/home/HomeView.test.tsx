// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { performActionOn } from "../../../../testing/main-actions";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../../shared/api";
import type { HubState } from "../../../../shared/hub-rpc";
import type { NowNext } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { ActionContext, NavigationContext } from "../../context";
import { task } from "../../../../testing/task-rows";
import { HomeView } from "./HomeView";
import { createKvStore } from "../../../../shared/platform/kv-store";
import { deferred } from "../../../../testing/main-actions";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(cleanup);

const now = new Date(2026, 11, 16, 9, 0);
const failing = () => Promise.reject(new Error("offline"));

function fakeServer(overrides: Record<string, unknown> = {}) {
  return {
    agenda: vi.fn(async () => ({ items: [] })),
    me: vi.fn(async () => ({ name: "Dana" })),
    focusCurrent: vi.fn(async () => ({ session: null, awaitingOutcome: false })),
    allTasks: vi.fn(async () => []),
    allNotes: vi.fn(async () => []),
    quickCheckin: vi.fn(async () => ({ mood: null, energy: null, at: null })),
    createTask: vi.fn(async () => task(7, { title: "Sort out the closet" })),
    breakdown: vi.fn(failing),
    startFocus: vi.fn(async () => ({})),
    capture: vi.fn(async (_text: string, _key: string) => ({ reply: "" })),
    ...overrides,
  };
}

function show(api: ReturnType<typeof fakeServer>, nowNext: NowNext | null = null) {
  const performAction = performActionOn(api);
  const showNotice = vi.fn();
  const navigation = { go: vi.fn(), askCoach: vi.fn() };
  const kv = createKvStore();
  const ui = (connected: boolean) => (
    <ActionContext.Provider value={{ performAction, showNotice, snoozeShortMin: 15 }}>
      <NavigationContext.Provider value={navigation}>
        <HomeView
          api={api as unknown as ApiClient}
          now={now}
          reloadKey={0}
          state={{ live: { nowNext, connected } } as unknown as HubState}
          kv={kv}
        />
      </NavigationContext.Provider>
    </ActionContext.Provider>
  );
  const view = render(ui(true));
  /** The live connection drops or comes back. */
  const connect = (connected: boolean) => view.rerender(ui(connected));
  return { performAction, showNotice, navigation, view, connect };
}

const card = (name: string) => screen.getByRole("region", { name });
/** A summary whose now item is the task "Write the report" with this estimate. */
const reportNow = (estimateMin: number | null) =>
  ({
    now: {
      kind: "task",
      id: task(3).id,
      title: "Write the report",
      startsAt: null,
      leaveAt: null,
      estimateMin,
    },
    next: null,
    focus: null,
  }) as NowNext;

describe("the home view", () => {
  it("greets by name and shows each card's empty text when the lists are empty", async () => {
    show(fakeServer());
    expect(await screen.findByRole("heading", { name: "Good morning, Dana" })).toBeTruthy();
    await waitFor(() => expect(within(card("Inbox")).getByText("The Inbox is empty ✓")).toBeTruthy());
    expect(within(card("Today")).getByText("No timed tasks today ✓")).toBeTruthy();
    expect(within(card("Recent notes")).getByText("No notes yet.")).toBeTruthy();
    expect(screen.getByText("Nothing fixed soon. A good time for a short focus.")).toBeTruthy();
  });

  it("a card whose load failed says so, never its empty text", async () => {
    show(fakeServer({ agenda: vi.fn(failing), allTasks: vi.fn(failing), allNotes: vi.fn(failing) }));
    for (const name of ["Today", "Coming up", "Upcoming reminders", "Inbox", "Recent notes"]) {
      await waitFor(() => expect(within(card(name)).getByText(/Couldn’t load/)).toBeTruthy());
    }
    expect(screen.queryByText("The Inbox is empty ✓")).toBeNull();
    expect(screen.queryByText("No timed tasks today ✓")).toBeNull();
    // Nor does the suggestion claim a free moment it cannot know of.
    expect(screen.queryByText("Nothing fixed soon. A good time for a short focus.")).toBeNull();
  });

  it("a break-down refused after its task was made keeps that task, says so, and a retry splits the same task", async () => {
    const api = fakeServer();
    const { showNotice } = show(api);
    const user = userEvent.setup();
    const field = within(card("Break it down")).getByRole("textbox", { name: "Break it down" });
    await user.type(field, "Sort out the closet");
    await user.click(screen.getByRole("button", { name: "Break into steps" }));
    await waitFor(() =>
      expect(showNotice).toHaveBeenCalledWith(
        "I couldn’t break it down right now. Try again in a few minutes.",
      ),
    );
    expect(await screen.findByText(/“\u2068Sort out the closet\u2069” is saved in your tasks/)).toBeTruthy();

    const steps = [
      task(8, { title: "Empty one shelf", estimateMin: 10 }),
      task(9, { title: "Bag the old clothes" }),
    ];
    api.breakdown.mockResolvedValue({ parent: task(7), steps, groupId: "g" } as never);
    await user.click(screen.getByRole("button", { name: "Break into steps" }));
    await waitFor(() => expect(screen.getByText("Empty one shelf")).toBeTruthy());
    expect(api.createTask).toHaveBeenCalledTimes(1);
    expect(api.breakdown).toHaveBeenCalledTimes(2);
    expect(api.breakdown).toHaveBeenLastCalledWith(task(7).id);
    expect((field as HTMLInputElement).value).toBe("");
    expect(screen.getByText("10 min")).toBeTruthy();
  });

  it("the break-down and dump cards keep what was typed while their send ran, and unsent text across a new start", async () => {
    const capture = deferred<{ reply: string }>();
    const split = deferred<unknown>();
    const api = fakeServer({ breakdown: vi.fn(() => split.promise) });
    api.capture.mockImplementation(() => capture.promise);
    const { view } = show(api);
    const dump = within(card("Brain Dump")).getByRole("textbox", {
      name: "Brain Dump",
    }) as HTMLTextAreaElement;
    const title = within(card("Break it down")).getByRole("textbox", {
      name: "Break it down",
    }) as HTMLInputElement;
    // Typed, sent, and typed on while the server works on it.
    fireEvent.change(dump, { target: { value: "buy milk" } });
    fireEvent.click(within(card("Brain Dump")).getByRole("button", { name: "Dump it" }));
    fireEvent.change(dump, { target: { value: "buy milk\ncall the clinic" } });
    fireEvent.change(title, { target: { value: "Sort out the closet" } });
    fireEvent.click(screen.getByRole("button", { name: "Break into steps" }));
    fireEvent.change(title, { target: { value: "Sort out the closet and the shed" } });
    await act(async () => {
      capture.resolve({ reply: "Saved" });
      split.resolve({ parent: task(7), steps: [task(8, { title: "Empty one shelf" })], groupId: "g" });
    });
    expect(api.capture).toHaveBeenCalledWith("buy milk", expect.any(String));
    expect(dump.value).toBe("call the clinic");
    expect(title.value).toBe("and the shed");

    // What is typed and not sent comes back when the view starts again.
    view.unmount();
    show(api);
    expect(within(card("Brain Dump")).getByRole("textbox", { name: "Brain Dump" })).toHaveProperty(
      "value",
      "call the clinic",
    );
    expect(within(card("Break it down")).getByRole("textbox", { name: "Break it down" })).toHaveProperty(
      "value",
      "and the shed",
    );
  });

  it.each([
    [
      "no connection",
      new NetworkError(new TypeError("connection refused")),
      "Not saved: there was no connection to the server",
    ],
    ["a refusal", new ApiError(422, "VALIDATION", "too long"), "Not saved: the server refused this change"],
  ])("a dump that failed for %s says why and keeps the text", async (_, err, notice) => {
    const api = fakeServer();
    api.capture.mockRejectedValue(err);
    const { showNotice } = show(api);
    const dump = within(card("Brain Dump")).getByRole("textbox", {
      name: "Brain Dump",
    }) as HTMLTextAreaElement;
    fireEvent.change(dump, { target: { value: "buy milk" } });
    fireEvent.click(within(card("Brain Dump")).getByRole("button", { name: "Dump it" }));
    await waitFor(() => expect(showNotice).toHaveBeenCalledWith(notice));
    expect(dump.value).toBe("buy milk");
  });

  it("the focus card starts only on a task, with its estimate among the lengths and 25 chosen", async () => {
    const api = fakeServer();
    const { navigation } = show(api, reportNow(30));
    const focus = card("Focus Session");
    const lengths = within(focus).getAllByRole("radio");
    expect(lengths.map((r) => r.textContent)).toEqual(["30 min (estimate)", "15 min", "25 min", "45 min"]);
    expect(within(focus).getByRole("radio", { name: "25 min" }).getAttribute("aria-checked")).toBe("true");
    const user = userEvent.setup();
    await user.click(within(focus).getByRole("radio", { name: "30 min (estimate)" }));
    await user.click(within(focus).getByRole("button", { name: "Start a 30-minute focus" }));
    await waitFor(() => expect(navigation.go).toHaveBeenCalledWith("focus"));
    expect(api.startFocus).toHaveBeenCalledWith({ minutes: 30 });
  });

  it("the now card says nothing is on only after the server's summary said so", () => {
    const summary = { now: null, next: null, focus: null } as NowNext;
    const nowRow = () => within(card("Now / Next")).getByText(/Nothing right now|Loading…/).textContent;
    show(fakeServer());
    expect(nowRow()).toBe("Loading…");
    cleanup();
    show(fakeServer(), summary);
    expect(nowRow()).toBe("Nothing right now");
  });

  it("the greeting's name loads again when the connection comes back", async () => {
    const api = fakeServer({ me: vi.fn(failing) });
    const { connect } = show(api);
    await waitFor(() => expect(api.me).toHaveBeenCalledTimes(1));
    expect(screen.getByRole("heading", { name: "Good morning" })).toBeTruthy();
    api.me.mockResolvedValue({ name: "Dana" });
    connect(false);
    connect(true);
    expect(await screen.findByRole("heading", { name: "Good morning, Dana" })).toBeTruthy();
  });

  it("the focus card says there is no task only after the server's summary said so", async () => {
    const title = () => document.querySelector(".focus-card-title")?.textContent;
    show(fakeServer());
    expect(title()).toBe("Loading…");
    cleanup();
    show(fakeServer(), { now: null, next: null, focus: null } as NowNext);
    expect(title()).toBe("No task right now");
  });

  it("the focus card whose session could not be loaded says so instead of offering a start", async () => {
    show(fakeServer({ focusCurrent: vi.fn(failing) }), reportNow(null));
    const focus = card("Focus Session");
    expect(await within(focus).findByText("Couldn’t load.")).toBeTruthy();
    expect(within(focus).queryByRole("button", { name: /Start/ })).toBeNull();
    expect(within(focus).queryByRole("radiogroup")).toBeNull();
  });

  it("the focus card's start is off without a task now", () => {
    show(fakeServer());
    const start = within(card("Focus Session")).getByRole("button", { name: "Start a 25-minute focus" });
    expect((start as HTMLButtonElement).disabled).toBe(true);
  });
});
