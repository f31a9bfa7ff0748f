// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { deferred, performActionOn } from "../../../../testing/main-actions";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createKvStore } from "../../../../shared/platform/kv-store";
import { type ApiClient, NetworkError } from "../../../../shared/api";
import { RpcError } from "../../../../shared/hub-rpc";
import type { HubState } from "../../../../shared/hub-rpc";
import type { FocusQuestion } from "../../../../shared/live-state";
import type { FocusCurrent, FocusSession, NowNext, Task } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { clock } from "../../../../shared/theme";
import { ActionContext, type MainHub, NavigationContext } from "../../context";
import { task, ulid } from "../../../../testing/task-rows";
import { FocusView } from "./FocusView";
import { focusKeys } from "./focus-memory";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const sessionId = ulid(100);
const failing = () => Promise.reject(new Error("offline"));
const inSeconds = (s: number) => new Date(Date.now() + s * 1000).toISOString();

function session(fields: Partial<FocusSession> = {}): FocusSession {
  return {
    id: sessionId,
    taskId: task(1).id,
    title: "Write the report",
    startedAt: inSeconds(-600),
    plannedEndAt: inSeconds(900),
    endedAt: null,
    outcome: null,
    ...fields,
  };
}

const report = task(1, { title: "Write the report", estimateMin: 30 });
const outline = task(2, { title: "Outline", parentId: report.id, createdAt: "2026-01-01T00:00:01Z" });
const draft = task(3, { title: "Draft", parentId: report.id, createdAt: "2026-01-01T00:00:02Z" });
const reportAndBill = [report, outline, draft, task(5, { title: "Pay the bill", estimateMin: null })];

function fakeServer(
  current: FocusCurrent | null,
  todo: Task[] = [],
  overrides: Record<string, unknown> = {},
) {
  return {
    focusCurrent: vi.fn(async () => current ?? { session: null, awaitingOutcome: false }),
    allTasks: vi.fn(async () => todo),
    createTask: vi.fn(async () => task(7, { title: "Sort out the closet" })),
    startFocus: vi.fn(async () => session({ id: ulid(101) })),
    updateTask: vi.fn(async () => ({})),
    breakdown: vi.fn(async () => ({})),
    capture: vi.fn(async () => ({})),
    ...overrides,
  };
}

function fakeHub(overrides: Partial<Record<keyof MainHub, unknown>> = {}) {
  return {
    endFocus: vi.fn(async () => undefined),
    nowAction: vi.fn(async () => undefined),
    ...overrides,
  } as unknown as MainHub & { endFocus: ReturnType<typeof vi.fn>; nowAction: ReturnType<typeof vi.fn> };
}

interface Shown {
  nowNext?: Partial<NowNext> | null;
  question?: FocusQuestion | null;
}

function show(
  api: ReturnType<typeof fakeServer>,
  hub = fakeHub(),
  { nowNext = null, question = null }: Shown = {},
) {
  const performAction = performActionOn(api);
  const showNotice = vi.fn();
  const navigation = { go: vi.fn(), askCoach: vi.fn() };
  const stateOf = (shown: Shown) =>
    ({
      live: { nowNext: shown.nowNext ?? null, focusQuestion: shown.question ?? null },
    }) as unknown as HubState;
  let state = stateOf({ nowNext, question });
  const page = (reloadKey: number) => (
    <ActionContext.Provider value={{ performAction, showNotice, snoozeShortMin: 15 }}>
      <NavigationContext.Provider value={navigation}>
        <FocusView
          api={api as unknown as ApiClient}
          hub={hub}
          state={state}
          reloadKey={reloadKey}
          kv={createKvStore()}
        />
      </NavigationContext.Provider>
    </ActionContext.Provider>
  );
  const view = render(page(0));
  /** The main window's lists load again, as after a change. */
  const reload = () => view.rerender(page(1));
  /** The hub's state changes, as when its events arrive. */
  const showState = (shown: Shown) => {
    state = stateOf(shown);
    view.rerender(page(0));
  };
  return { performAction, showNotice, navigation, hub, reload, showState };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const stored = (key: string) => localStorage.getItem(key);
const nowTask = (t: Task) => ({
  now: {
    kind: "task" as const,
    id: t.id,
    title: t.title,
    startsAt: null,
    leaveAt: null,
    estimateMin: t.estimateMin,
  },
  next: null,
  focus: null,
});

describe("the setup", () => {
  it("with no tasks a new task is the choice; start waits for a title and creates the task first", async () => {
    const api = fakeServer(null);
    show(api);
    const user = userEvent.setup();
    const select = await screen.findByRole("combobox", { name: "Task" });
    expect((select as HTMLSelectElement).value).toBe("new");
    const start = button("Start a 15-minute focus") as HTMLButtonElement;
    expect(start.disabled).toBe(true);
    await user.type(screen.getByRole("textbox", { name: "A new task…" }), "  Sort out the closet ");
    expect(start.disabled).toBe(false);
    await user.click(start);
    await waitFor(() => expect(api.startFocus).toHaveBeenCalledWith({ taskId: task(7).id, minutes: 15 }));
    expect(api.createTask).toHaveBeenCalledWith({ title: "Sort out the closet" });
    expect(stored(focusKeys.step)).toBeNull();
  });

  it("a start that made the task but whose session failed, tried again, starts on that task and makes no second", async () => {
    const api = fakeServer(null);
    api.startFocus.mockRejectedValueOnce(new Error("offline"));
    show(api);
    const user = userEvent.setup();
    fireEvent.change(await screen.findByRole("textbox", { name: "A new task…" }), {
      target: { value: "Sort out the closet" },
    });
    const start = button("Start a 15-minute focus") as HTMLButtonElement;
    await user.click(start);
    await waitFor(() => expect(api.startFocus).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(start.disabled).toBe(false));
    await user.click(start);
    await waitFor(() => expect(api.startFocus).toHaveBeenCalledTimes(2));
    expect(api.createTask).toHaveBeenCalledTimes(1);
    expect(api.startFocus).toHaveBeenLastCalledWith({ taskId: task(7).id, minutes: 15 });
  });

  it("the now task's estimate leads the lengths; a chosen step is kept for the new session", async () => {
    const api = fakeServer(null, reportAndBill);
    show(api, fakeHub(), { nowNext: nowTask(report) });
    const user = userEvent.setup();
    const step = await screen.findByRole("combobox", { name: "Step (optional)" });
    expect(
      within(step)
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual(["The first step: \u2068Outline\u2069", "Draft"]);
    const choice = screen.getByRole("combobox", { name: "Task" });
    expect(
      within(choice)
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual(["Now: \u2068Write the report\u2069", "Pay the bill", "A new task…"]);
    const lengths = screen.getAllByRole("radio");
    expect(lengths.map((r) => r.parentElement?.textContent)).toEqual([
      "30 min (estimate)",
      "15 min",
      "25 min",
      "45 min",
    ]);
    expect((screen.getByRole("radio", { name: "30 min (estimate)" }) as HTMLInputElement).checked).toBe(true);
    await user.selectOptions(step, "Draft");
    await user.click(screen.getByRole("radio", { name: "25 min" }));
    await user.click(button("Start a 25-minute focus"));
    await waitFor(() => expect(api.startFocus).toHaveBeenCalledWith({ taskId: report.id, minutes: 25 }));
    expect(JSON.parse(stored(focusKeys.step) ?? "null")).toEqual({ sessionId: ulid(101), stepId: draft.id });
  });

  it("another task starts from its own first length and the first step again", async () => {
    const api = fakeServer(null, reportAndBill);
    show(api, fakeHub(), { nowNext: nowTask(report) });
    const user = userEvent.setup();
    await user.click(await screen.findByRole("radio", { name: "45 min" }));
    await user.selectOptions(screen.getByRole("combobox", { name: "Task" }), "Pay the bill");
    expect((screen.getByRole("radio", { name: "15 min" }) as HTMLInputElement).checked).toBe(true);
    expect(screen.queryByRole("combobox", { name: "Step (optional)" })).toBeNull();
  });

  it.each(["0", "241", "2.5"])("custom minutes %s disable the start, which then reads 25", async (custom) => {
    show(fakeServer(null, [report]), fakeHub(), { nowNext: nowTask(report) });
    const user = userEvent.setup();
    const field = await screen.findByRole("spinbutton", { name: "Other min" });
    await user.type(field, custom);
    expect((button("Start a 25-minute focus") as HTMLButtonElement).disabled).toBe(true);
    expect(field.parentElement?.className).toBe("preset on custom");
    expect(screen.getAllByRole("radio").some((r) => (r as HTMLInputElement).checked)).toBe(false);
    await user.clear(field);
    expect((button("Start a 30-minute focus") as HTMLButtonElement).disabled).toBe(false);
  });

  it("a paused focus is offered: resume starts it and forgets it", async () => {
    localStorage.setItem(
      focusKeys.paused,
      JSON.stringify({ taskId: report.id, title: "Write the report", minutes: 12 }),
    );
    const api = fakeServer(null, [report]);
    show(api);
    const card = await screen.findByRole("region", { name: "Focus paused" });
    expect(within(card).getByText("\u2068Write the report\u2069 — 12 min left")).toBeTruthy();
    await userEvent.setup().click(within(card).getByRole("button", { name: "Resume" }));
    await waitFor(() => expect(screen.queryByRole("region", { name: "Focus paused" })).toBeNull());
    expect(api.startFocus).toHaveBeenCalledWith({ taskId: report.id, minutes: 12 });
    expect(stored(focusKeys.paused)).toBeNull();
  });

  it("a refused resume keeps the paused focus; Not needed drops it", async () => {
    localStorage.setItem(focusKeys.paused, JSON.stringify({ taskId: null, title: null, minutes: 3 }));
    const api = fakeServer(null, [], { startFocus: vi.fn(failing) });
    show(api);
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "Resume" }));
    await waitFor(() => expect(api.startFocus).toHaveBeenCalledWith({ minutes: 3 }));
    expect(screen.getByText("3 min left")).toBeTruthy();
    expect(stored(focusKeys.paused)).not.toBeNull();
    await user.click(button("Not needed"));
    expect(screen.queryByRole("region", { name: "Focus paused" })).toBeNull();
    expect(stored(focusKeys.paused)).toBeNull();
  });

  it("a stored paused focus that is not usable is not offered", async () => {
    localStorage.setItem(focusKeys.paused, "[25]");
    show(fakeServer(null));
    await screen.findByRole("combobox", { name: "Task" });
    expect(screen.queryByRole("region", { name: "Focus paused" })).toBeNull();
  });
});

describe("a running session", () => {
  const runningWith = (fields: Partial<FocusSession> = {}) => ({
    session: session(fields),
    awaitingOutcome: false,
  });

  it("shows the time left, the title and the step in hand; a step stored for another session is ignored", async () => {
    localStorage.setItem(focusKeys.step, JSON.stringify({ sessionId: ulid(99), stepId: draft.id }));
    show(fakeServer(runningWith(), [report, outline, draft]));
    await screen.findByText("Write the report");
    expect(screen.getByRole("timer").textContent).toMatch(/^1[45]:\d\d$/);
    await waitFor(() => expect(screen.getByText("Outline")).toBeTruthy());
    expect(screen.getByText("Step now:")).toBeTruthy();
  });

  it.each([
    [61, 2],
    [10, 1],
  ])("pausing with %d s left keeps %d min, once the hub stopped the session", async (seconds, minutes) => {
    const hub = fakeHub();
    // The page's clock stands still, so that a slow machine cannot take a second off.
    const now = new Date();
    vi.spyOn(clock, "now").mockReturnValue(now);
    const plannedEndAt = new Date(now.getTime() + seconds * 1000).toISOString();
    show(fakeServer(runningWith({ plannedEndAt })), hub);
    await userEvent.setup().click(await screen.findByRole("button", { name: "⏸️ Pause" }));
    await waitFor(() => expect(stored(focusKeys.paused)).not.toBeNull());
    expect(hub.nowAction).toHaveBeenCalledWith({ action: "stop_focus" });
    expect(JSON.parse(stored(focusKeys.paused) ?? "null")).toEqual({
      taskId: report.id,
      title: "Write the report",
      minutes,
    });
  });

  it("a pause whose session end reaches the window before the hub's answer still offers the paused focus", async () => {
    let answer = () => {};
    const hub = fakeHub({ nowAction: vi.fn(() => new Promise<void>((resolve) => (answer = resolve))) });
    const api = fakeServer(runningWith(), [report]);
    const { showState } = show(api, hub, { nowNext: { focus: { sessionId } } as Partial<NowNext> });
    await userEvent.setup().click(await screen.findByRole("button", { name: "⏸️ Pause" }));
    // The session's end comes first: the view finds no session and shows the setup.
    api.focusCurrent.mockResolvedValue({ session: null, awaitingOutcome: false });
    showState({ nowNext: null });
    await screen.findByRole("region", { name: "Focus paused" });
    answer();
    await waitFor(() => expect(hub.nowAction).toHaveBeenCalledTimes(1));
    expect(stored(focusKeys.paused)).not.toBeNull();
  });

  it("a pause or done the hub refuses says so and keeps nothing", async () => {
    const hub = fakeHub({ nowAction: vi.fn(failing), endFocus: vi.fn(failing) });
    const { showNotice } = show(fakeServer(runningWith()), hub);
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "⏸️ Pause" }));
    await waitFor(() => expect(showNotice).toHaveBeenCalledWith("That didn’t work"));
    await user.click(button("✓ Done"));
    await waitFor(() => expect(showNotice).toHaveBeenCalledTimes(2));
    expect(hub.endFocus).toHaveBeenCalledWith(sessionId, "done");
    expect(stored(focusKeys.paused)).toBeNull();
  });

  it("step done marks it and takes up the next one for this session", async () => {
    const api = fakeServer(runningWith(), [report, outline, draft]);
    show(api);
    await userEvent.setup().click(await screen.findByRole("button", { name: "Step done" }));
    await waitFor(() => expect(api.updateTask).toHaveBeenCalledWith(outline.id, { status: "done" }));
    await waitFor(() => expect(screen.getByText("Draft")).toBeTruthy());
    expect(JSON.parse(stored(focusKeys.step) ?? "null")).toEqual({ sessionId, stepId: draft.id });
  });

  it("stuck: the coach is asked about the step, or another step is taken up; one panel at a time", async () => {
    const api = fakeServer(runningWith(), [report, outline, draft]);
    const { navigation } = show(api);
    const user = userEvent.setup();
    const stuck = await screen.findByRole("button", { name: "🧗 I’m stuck" });
    await user.click(stuck);
    expect(stuck.getAttribute("aria-expanded")).toBe("true");
    await user.click(button("🧭 What’s the next move?"));
    expect(navigation.askCoach).toHaveBeenCalledWith(
      'I’m stuck on "Outline". What’s the next move, small and clear?',
    );
    await user.click(button("🧠 Brain dump"));
    expect(screen.queryByRole("region", { name: "What would help now?" })).toBeNull();
    expect(stuck.getAttribute("aria-expanded")).toBe("false");
    await user.click(stuck);
    await user.click(button("🔀 Switch to another step"));
    const panel = screen.getByRole("region", { name: "Switch to another step" });
    await user.click(within(panel).getByRole("button", { name: "Draft" }));
    expect(screen.queryByRole("region", { name: "Switch to another step" })).toBeNull();
    expect(screen.getByText("Draft")).toBeTruthy();
    expect(JSON.parse(stored(focusKeys.step) ?? "null")).toEqual({ sessionId, stepId: draft.id });
    await user.click(stuck);
    await user.click(button("✂️ Break the step down"));
    await waitFor(() => expect(api.breakdown).toHaveBeenCalledWith(draft.id));
  });

  it("a brain dump goes straight to the server, trimmed, with a key of its own", async () => {
    const api = fakeServer(runningWith());
    const { showNotice } = show(api);
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "🧠 Brain dump" }));
    const field = screen.getByRole("textbox", { name: "Brain dump" });
    expect(document.activeElement).toBe(field);
    const save = button("Save and go back") as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    await user.type(field, "  call mum ");
    await user.click(save);
    await waitFor(() => expect(showNotice).toHaveBeenCalledWith("Saved ✓ back to focus"));
    expect(api.capture).toHaveBeenCalledWith("call mum", expect.stringMatching(/^[0-9a-f-]{36}$/));
    expect(screen.queryByRole("textbox", { name: "Brain dump" })).toBeNull();
  });
});

describe("a thought jotted down in a session", () => {
  const running = { session: session(), awaitingOutcome: false };

  it("what is typed while it is saved stays in the open panel; a failure says why and keeps the text", async () => {
    const saving = deferred<object>();
    const api = fakeServer(running, [], { capture: vi.fn(() => saving.promise) });
    const { showNotice } = show(api);
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "🧠 Brain dump" }));
    const field = screen.getByRole("textbox", { name: "Brain dump" }) as HTMLTextAreaElement;
    await user.type(field, "call mum");
    await user.click(button("Save and go back"));
    await user.type(field, "\nbook the dentist");
    await act(async () => saving.resolve({}));
    expect(api.capture).toHaveBeenCalledWith("call mum", expect.any(String));
    expect(showNotice).toHaveBeenCalledWith("Saved ✓ back to focus");
    expect(field.value).toBe("book the dentist");

    api.capture.mockRejectedValue(new NetworkError(new TypeError("connection refused")));
    await user.click(button("Save and go back"));
    await waitFor(() =>
      expect(showNotice).toHaveBeenLastCalledWith("Not saved: there was no connection to the server"),
    );
    expect(field.value).toBe("book the dentist");
  });

  it("what is typed and not saved is offered again when the view starts again", async () => {
    const api = fakeServer(running);
    const user = userEvent.setup();
    show(api);
    await user.click(await screen.findByRole("button", { name: "🧠 Brain dump" }));
    await user.type(screen.getByRole("textbox", { name: "Brain dump" }), "call mum");
    cleanup();
    show(api);
    await user.click(await screen.findByRole("button", { name: "🧠 Brain dump" }));
    expect(screen.getByRole("textbox", { name: "Brain dump" })).toHaveProperty("value", "call mum");
  });
});

describe("what the view does not know", () => {
  it("a session that could not be loaded is not taken for none: no start is offered", async () => {
    show(fakeServer(null, [report], { focusCurrent: vi.fn(failing) }));
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: /Start a/ })).toBeNull();
  });

  it("tasks that could not be loaded are not taken for none", async () => {
    show(fakeServer(null, [], { allTasks: vi.fn(failing) }));
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
  });

  it.each<[string, Partial<MainHub>, string]>([
    ["pause", { nowAction: vi.fn(() => Promise.reject(new RpcError("network"))) }, "⏸️ Pause"],
    ["done", { endFocus: vi.fn(() => Promise.reject(new RpcError("network"))) }, "✓ Done"],
  ])("a %s the hub could not reach says why", async (_, overrides, name) => {
    const { showNotice } = show(
      fakeServer({ session: session(), awaitingOutcome: false }),
      fakeHub(overrides),
    );
    await userEvent.setup().click(await screen.findByRole("button", { name }));
    await waitFor(() =>
      expect(showNotice).toHaveBeenCalledWith("Not saved: there was no connection to the server"),
    );
  });
});

describe("the close-out", () => {
  const ended = { session: session({ endedAt: inSeconds(0) }), awaitingOutcome: true };

  it("a question from the server asks for the outcome by its title", async () => {
    const hub = fakeHub();
    show(fakeServer(null), hub, { question: { sessionId, title: "Pay the bill" } });
    await userEvent.setup().click(await screen.findByRole("button", { name: "✅ Done" }));
    expect(screen.getByRole("heading", { name: "⏱ Time’s up: \u2068Pay the bill\u2069" })).toBeTruthy();
    await waitFor(() => expect(hub.endFocus).toHaveBeenCalledWith(sessionId, "done"));
  });

  it("next step after a failed end marks no second step on the retry", async () => {
    const endFocus = vi.fn().mockRejectedValueOnce(new Error("hub away")).mockResolvedValue(undefined);
    const api = fakeServer(ended, [report, outline, draft]);
    const { reload, showNotice } = show(api, fakeHub({ endFocus }));
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "➡️ Next step" }));
    await waitFor(() => expect(showNotice).toHaveBeenCalledWith("That didn’t work"));
    expect(api.updateTask).toHaveBeenCalledWith(outline.id, { status: "done" });
    // The lists reload: the next open step is now the one in hand.
    api.allTasks.mockResolvedValue([report, draft]);
    reload();
    await waitFor(() => expect(api.allTasks).toHaveBeenCalledTimes(2));
    await user.click(button("➡️ Next step"));
    await waitFor(() => expect(endFocus).toHaveBeenCalledTimes(2));
    expect(endFocus).toHaveBeenLastCalledWith(sessionId, "continue");
    expect(api.updateTask).toHaveBeenCalledTimes(1);
  });

  it("without a step another round is asked at once; later ends it for now", async () => {
    const hub = fakeHub();
    show(fakeServer({ ...ended, session: session({ endedAt: inSeconds(0), taskId: null }) }), hub);
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "🔁 Another round" }));
    await user.click(button("Continue later"));
    await waitFor(() => expect(hub.endFocus).toHaveBeenCalledTimes(2));
    expect(hub.endFocus.mock.calls).toEqual([
      [sessionId, "continue"],
      [sessionId, "break"],
    ]);
  });

  it("the break button with the hub away starts no break", async () => {
    const { showNotice } = show(fakeServer(ended), fakeHub({ endFocus: vi.fn(failing) }));
    await userEvent.setup().click(await screen.findByRole("button", { name: "☕ Break · 5 min" }));
    await waitFor(() => expect(showNotice).toHaveBeenCalledWith("That didn’t work"));
    expect(stored(focusKeys.breakUntil)).toBeNull();
    expect(screen.queryByRole("region", { name: "Break" })).toBeNull();
  });
});

describe("the break", () => {
  it("starts from the close-out, counts down five minutes and ends by itself", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const start = Date.now();
    const api = fakeServer({ session: session({ endedAt: inSeconds(0) }), awaitingOutcome: true });
    const hub = fakeHub();
    show(api, hub);
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(await screen.findByRole("button", { name: "☕ Break · 5 min" }));
    await screen.findByRole("region", { name: "Break" });
    expect(hub.endFocus).toHaveBeenCalledWith(sessionId, "break");
    const until = Number(stored(focusKeys.breakUntil));
    expect(until - start).toBeGreaterThanOrEqual(300_000);
    expect(until - start).toBeLessThan(302_000);
    expect(screen.getByRole("timer").textContent).toMatch(/^[45]:\d\d$/);
    await act(async () => vi.advanceTimersByTime(120_000));
    expect(screen.getByRole("timer").textContent).toMatch(/^[23]:\d\d$/);
    await act(async () => vi.advanceTimersByTime(181_000));
    expect(screen.queryByRole("region", { name: "Break" })).toBeNull();
    // The end stays stored until the next break replaces it.
    expect(stored(focusKeys.breakUntil)).toBe(String(until));
  });

  it("End the break forgets it and shows the setup", async () => {
    localStorage.setItem(focusKeys.breakUntil, String(Date.now() + 120_000));
    show(fakeServer(null));
    await userEvent.setup().click(button("End the break"));
    expect(stored(focusKeys.breakUntil)).toBeNull();
    expect(screen.getByRole("region", { name: "What to focus on?" })).toBeTruthy();
  });

  it.each([
    ["a break end in the past is not shown", String(Date.now() - 1000), null, "What to focus on?"],
    [
      "a running session wins over a stored break",
      String(Date.now() + 120_000),
      session(),
      "Write the report",
    ],
  ])("%s", async (_case, until, running, name) => {
    localStorage.setItem(focusKeys.breakUntil, until);
    show(fakeServer(running ? { session: running, awaitingOutcome: false } : null));
    await waitFor(() => expect(screen.getByRole("region", { name })).toBeTruthy());
    expect(screen.queryByRole("region", { name: "Break" })).toBeNull();
  });
});
