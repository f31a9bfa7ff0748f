import { describe, expect, it } from "vitest";
import { type AckAction, NowNext, type ReminderLevel, parseServerEvent } from "../model";
import { at as stamp, nowNext, reminder, ulid } from "../../testing/model-fixtures";
import { initialLive, openReminderAlert, reduceLive, widgetMode } from ".";
import { KNOWN_ACTIONS_LIMIT } from "./reduce";
import { pruneResolved } from "./resolved";
import type { LiveAction, LiveAlert, LiveState } from "./types";

const T0 = new Date("2024-05-01T10:00:00.000Z");
const after = (ms: number) => new Date(T0.getTime() + ms);

const R1 = ulid(2);
const R2 = ulid(7);

/** A server event as the hub gets it: through the model's parser. */
function event(type: string, payload: unknown): LiveAction {
  const parsed = parseServerEvent(JSON.stringify({ type, payload, at: stamp }));
  if (!parsed) throw new Error(`fixture ${type} is not a valid event`);
  return { kind: "event", event: parsed };
}

const fired = (
  level: ReminderLevel,
  step: number,
  actions: AckAction[],
  id = R1,
  message = "Call the bank",
) => event("reminder.fired", { reminder: { ...reminder(), id, level, step, message }, actions });

const escalated = (level: ReminderLevel, step: number, id = R1) =>
  event("reminder.escalated", {
    reminderId: id,
    level,
    step,
    reminder: { ...reminder(), id, message: "Escalated" },
  });

const resolvedEvent = (id = R1) =>
  event("reminder.resolved", { reminderId: id, action: "done", channel: "desktop" });

type Open = { id: string; level: ReminderLevel; step: number; message?: string } | null;
function summary(open: Open, patch: Partial<Record<keyof NowNext, unknown>> = {}): NowNext {
  const openReminder = open && { message: "From the summary", ...open };
  return NowNext.parse({ ...nowNext(), openReminder, ...patch });
}
const updated = (open: Open, patch = {}) => event("now_next.updated", summary(open, patch));
const nowAction = (open: Open, patch = {}): LiveAction => ({ kind: "now", state: summary(open, patch) });

/** Runs the actions in order from the initial state, one millisecond apart unless a time is given. */
function run(
  steps: (LiveAction | [LiveAction, number])[],
  from: LiveState = initialLive(T0, null),
): LiveState {
  return steps.reduce((state, step, i) => {
    const [action, ms] = Array.isArray(step) ? step : [step, i];
    return reduceLive(state, action, after(ms));
  }, from);
}

const alertFor = (
  id: string,
  level: ReminderLevel,
  step: number,
  actions: AckAction[],
  message: string,
): LiveAlert => ({
  reminderId: id,
  message,
  level,
  step,
  actions,
});

describe("initialLive", () => {
  it("starts down since now, waiting for the greeting, with the cached summary", () => {
    const cached = summary(null);
    const live = initialLive(T0, cached);
    expect(live.nowNext).toBe(cached);
    expect(live).toMatchObject({ connected: false, downSince: T0.toISOString(), awaitingGreeting: true });
    expect(live.syncedAt).toBeNull();
  });

  it("starts with nothing to show: no alert, focus question, pulse or change", () => {
    const live = initialLive(T0, null);
    expect(live.nowNext).toBeNull();
    expect(live).toMatchObject({ alert: null, focusQuestion: null, pulse: 0, changes: 0 });
    expect(live.knownActions).toEqual({});
    expect(live.resolved).toEqual({});
  });
});

describe("reminder.fired", () => {
  it.each<[string, ReminderLevel, number, AckAction[], "alert" | "pulse" | "neither", AckAction[]]>([
    ["important below the threshold pulses", "important", 0, ["done"], "pulse", ["done"]],
    ["important at step 1 pulses", "important", 1, [], "pulse", ["done", "snooze"]],
    ["important at step 2 alerts", "important", 2, ["on_my_way", "done"], "alert", ["on_my_way", "done"]],
    ["normal at step 1 only records the actions", "normal", 1, ["cancel"], "neither", ["cancel"]],
    ["normal at step 2 alerts", "normal", 2, [], "alert", ["done", "snooze"]],
    ["critical at step 0 alerts", "critical", 0, [], "alert", ["done", "snooze"]],
  ])("%s", (_, level, step, actions, outcome, known) => {
    const state = run([fired(level, step, actions)]);
    expect(state.knownActions).toEqual({ [R1]: known });
    expect(state.pulse).toBe(outcome === "pulse" ? 1 : 0);
    expect(state.alert).toEqual(
      outcome === "alert" ? alertFor(R1, level, step, known, "Call the bank") : null,
    );
  });

  it("replaces the alert of another reminder, and may alert again for a handled one", () => {
    const second = run([fired("critical", 0, []), fired("critical", 0, ["done"], R2, "Second")]);
    expect(second.alert).toEqual(alertFor(R2, "critical", 0, ["done"], "Second"));
    const again = run([{ kind: "acked", reminderId: R1 }, fired("normal", 2, [])], second);
    expect(again.alert).toEqual(alertFor(R1, "normal", 2, ["done", "snooze"], "Call the bank"));
    expect(again.resolved).toEqual({});
  });
});

describe("reminder.escalated", () => {
  it.each<[string, LiveAction[], LiveAlert | null]>([
    [
      "for a reminder that never fired here, alerts with the default actions",
      [escalated("important", 2)],
      alertFor(R1, "important", 2, ["done", "snooze"], "Escalated"),
    ],
    [
      "uses the actions announced when it fired",
      [fired("normal", 0, ["on_my_way"]), escalated("critical", 1)],
      alertFor(R1, "critical", 1, ["on_my_way"], "Escalated"),
    ],
    ["below the threshold sets no alert", [escalated("important", 1)], null],
    [
      "below the threshold keeps the alert on show",
      [fired("critical", 0, [], R2, "Other"), escalated("normal", 1)],
      alertFor(R2, "critical", 0, ["done", "snooze"], "Other"),
    ],
  ])("%s", (_, actions, alert) => {
    expect(run(actions).alert).toEqual(alert);
  });

  it("forgets that the reminder was handled", () => {
    const state = run([{ kind: "acked", reminderId: R1 }, escalated("normal", 1)]);
    expect(state.resolved).toEqual({});
  });
});

describe("handled reminders", () => {
  it.each<[string, LiveAction]>([
    ["acked", { kind: "acked", reminderId: R1 }],
    ["reminder.resolved", resolvedEvent()],
  ])("%s clears the reminder's alert and remembers it, leaving another's alert alone", (_, action) => {
    const mine = run([fired("critical", 0, ["done"]), [action, 5]]);
    expect(mine.alert).toBeNull();
    expect(mine.resolved).toEqual({ [R1]: T0.getTime() + 5 });

    const other = run([fired("critical", 0, [], R2, "Other"), action]);
    expect(other.alert?.reminderId).toBe(R2);
  });

  it("forgets the announced actions on reminder.resolved, not on an acknowledgement", () => {
    expect(run([fired("normal", 0, ["cancel"]), { kind: "acked", reminderId: R1 }]).knownActions).toEqual({
      [R1]: ["cancel"],
    });
    expect(run([fired("normal", 0, ["cancel"]), resolvedEvent()]).knownActions).toEqual({});
  });

  it("keeps the announced actions of the latest reminders only, when resolutions were missed", () => {
    const ids = Array.from({ length: KNOWN_ACTIONS_LIMIT + 1 }, (_, i) => ulid(100 + i));
    // The first fires again at the end: it is the newest, the second is the oldest.
    const state = run([
      ...ids.map((id) => fired("normal", 0, ["cancel"], id)),
      fired("normal", 0, ["done"], ids[0]),
    ]);
    expect(Object.keys(state.knownActions)).toEqual([...ids.slice(2), ids[0]]);
    expect(state.knownActions[ids[0]!]).toEqual(["done"]);
    // A reminder whose entry went offers the defaults.
    expect(run([escalated("critical", 2, ids[1])], state).alert?.actions).toEqual(["done", "snooze"]);
  });

  // The entry is pruned at the start of the step that folds the summary in.
  it.each([
    [299_999, null],
    [300_000, alertFor(R1, "critical", 1, ["done", "snooze"], "From the summary")],
  ])("a summary %i ms after the acknowledgement brings the alert back: %o", (ms, alert) => {
    const state = run([
      [{ kind: "acked", reminderId: R1 }, 0],
      [nowAction({ id: R1, level: "critical", step: 1 }), ms],
    ]);
    expect(state.alert).toEqual(alert);
    expect(Object.keys(state.resolved)).toEqual(alert ? [] : [R1]);
  });

  it("keeps the very same map when nothing is pruned", () => {
    const resolved = { [R1]: T0.getTime() };
    expect(pruneResolved(resolved, after(299_999))).toBe(resolved);
    expect(pruneResolved(resolved, after(300_000))).toEqual({});
  });
});

describe("summaries and the greeting rule", () => {
  const shown = fired("critical", 0, [], R2, "On show");
  const connected: LiveAction = { kind: "connected" };

  it.each<[string, LiveAction[], string | null]>([
    [
      "the first update after a reconnect without an open reminder clears the alert",
      [shown, connected, updated(null)],
      null,
    ],
    ["a now action without an open reminder keeps it", [shown, connected, nowAction(null)], R2],
    ["a second update keeps it: the greeting was used", [connected, updated(null), shown, updated(null)], R2],
    [
      "the greeting keeps an alert for the summary's own reminder below the threshold",
      [shown, connected, updated({ id: R2, level: "normal", step: 0 })],
      R2,
    ],
    [
      "the greeting clears an alert the summary names another reminder for",
      [shown, connected, updated({ id: R1, level: "normal", step: 0 })],
      null,
    ],
    [
      "a summary's open reminder that needs the alert replaces another's",
      [shown, nowAction({ id: R1, level: "important", step: 2 })],
      R1,
    ],
    ["the greeting rule is armed from the start", [shown, updated(null)], null],
  ])("%s", (_, actions, reminderId) => {
    expect(run(actions).alert?.reminderId ?? null).toBe(reminderId);
  });

  it("does not refresh the alert on show for the same reminder", () => {
    const state = run([shown, updated({ id: R2, level: "critical", step: 3, message: "New text" })]);
    expect(state.alert).toEqual(alertFor(R2, "critical", 0, ["done", "snooze"], "On show"));
  });

  it("records the summary and the time, and uses the greeting up", () => {
    const state = run([connected, [updated(null), 42]]);
    expect(state.nowNext).toEqual(summary(null));
    expect(state.syncedAt).toBe(after(42).toISOString());
    expect(state.awaitingGreeting).toBe(false);
    expect(run([connected, nowAction(null)]).awaitingGreeting).toBe(true);
  });
});

describe("connection", () => {
  it("keeps the first disconnection of an outage and arms the greeting on every opening", () => {
    const steps: [LiveAction, number][] = [
      [{ kind: "connected" }, 10],
      [updated(null), 20],
      [{ kind: "disconnected" }, 30],
      [{ kind: "disconnected" }, 40],
    ];
    const down = run(steps);
    expect(down).toMatchObject({
      connected: false,
      downSince: after(30).toISOString(),
      awaitingGreeting: false,
    });
    expect(run([[{ kind: "connected" }, 50]], down)).toMatchObject({
      connected: true,
      downSince: null,
      awaitingGreeting: true,
    });
  });

  it("every opening counts a change, so what changed while it was closed is loaded again", () => {
    const steps: LiveAction[] = [{ kind: "connected" }, { kind: "disconnected" }, { kind: "connected" }];
    expect(run(steps).changes).toBe(2);
    expect(run([{ kind: "disconnected" }]).changes).toBe(0);
  });
});

describe("focus question", () => {
  const ended = event("focus.ended", { sessionId: ulid(3), taskId: null, title: "Write" });
  const question = { sessionId: ulid(3), title: "Write" };
  const focusOf = (session: number) => ({
    focus: { sessionId: ulid(session), plannedEndAt: stamp, remainingSec: 60 },
  });

  it.each<[string, LiveAction, typeof question | null]>([
    ["a summary with another session's focus drops it", updated(null, focusOf(9)), null],
    ["a summary for the same session keeps it", updated(null, focusOf(3)), question],
    ["a summary without a focus keeps it", nowAction(null, { focus: null }), question],
    ["an answer for another session keeps it", { kind: "focusAnswered", sessionId: ulid(9) }, question],
    ["the answer for its session clears it", { kind: "focusAnswered", sessionId: ulid(3) }, null],
  ])("%s", (_, action, expected) => {
    expect(run([ended, action]).focusQuestion).toEqual(expected);
  });
});

describe("other events", () => {
  it.each<[string, LiveAction, Partial<LiveState>]>([
    [
      "entity.changed counts a change",
      event("entity.changed", { type: "task", id: "x", op: "update" }),
      { changes: 1 },
    ],
    ["focus.tick changes nothing", event("focus.tick", { sessionId: ulid(3), remainingSec: 5 }), {}],
    ["system.notice changes nothing", event("system.notice", { level: "info", message: "hi" }), {}],
  ])("%s", (_, action, change) => {
    const before = initialLive(T0, null);
    const next = reduceLive(before, action, T0);
    expect(next).toEqual({ ...before, ...change });
    expect(next).not.toBe(before);
  });
});

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

it("never changes its input", () => {
  const actions: LiveAction[] = [
    { kind: "connected" },
    { kind: "disconnected" },
    { kind: "acked", reminderId: R1 },
    { kind: "focusAnswered", sessionId: ulid(3) },
    nowAction({ id: R1, level: "critical", step: 1 }),
    updated(null),
    fired("important", 0, []),
    fired("critical", 0, []),
    escalated("critical", 3),
    resolvedEvent(),
    event("entity.changed", { type: "task", id: "x", op: "create" }),
    event("focus.ended", { sessionId: ulid(3), taskId: null, title: null }),
  ];
  let state = deepFreeze(run([fired("normal", 0, ["done"]), { kind: "acked", reminderId: R2 }]));
  for (const action of actions) state = deepFreeze(reduceLive(state, deepFreeze(action), after(1)));
  expect(state.changes).toBe(2);
});

describe("openReminderAlert", () => {
  it.each<[string, LiveAction[], LiveAlert | null]>([
    ["no summary", [], null],
    ["no open reminder", [nowAction(null)], null],
    [
      "an open reminder below the threshold",
      [nowAction({ id: R1, level: "normal", step: 0 })],
      alertFor(R1, "normal", 0, ["done", "snooze"], "From the summary"),
    ],
    [
      "with the announced actions",
      [fired("normal", 0, ["cancel"]), nowAction({ id: R1, level: "normal", step: 0 })],
      alertFor(R1, "normal", 0, ["cancel"], "From the summary"),
    ],
    [
      "a handled one",
      [{ kind: "acked", reminderId: R1 }, nowAction({ id: R1, level: "critical", step: 0 })],
      null,
    ],
  ])("%s", (_, actions, alert) => {
    expect(openReminderAlert(run(actions))).toEqual(alert);
  });
});

describe("widgetMode", () => {
  const live = (patch: Partial<LiveState>): LiveState => ({ ...initialLive(T0, null), ...patch });
  const withMode = (mode: string, open: Open, patch: Partial<LiveState> = {}) =>
    live({ connected: true, downSince: null, nowNext: summary(open, { mode }), ...patch });

  it.each<[string, LiveState, number, string]>([
    [
      "down for exactly 30000 ms is not offline",
      live({ nowNext: summary(null, { mode: "focus" }) }),
      30_000,
      "focus",
    ],
    ["down for 30001 ms is offline", live({ nowNext: summary(null, { mode: "focus" }) }), 30_001, "offline"],
    ["connected is never offline", withMode("normal", null), 90_000, "normal"],
    ["no summary gives normal", live({ connected: true, downSince: null }), 0, "normal"],
    ["important without an open reminder gives normal", withMode("important", null), 0, "normal"],
    [
      "important with an open normal reminder at step 0 stays",
      withMode("important", { id: R1, level: "normal", step: 0 }),
      0,
      "important",
    ],
    [
      "critical for a handled reminder gives normal",
      withMode("critical", { id: R1, level: "critical", step: 0 }, { resolved: { [R1]: T0.getTime() } }),
      0,
      "normal",
    ],
    ["the server's offline passes through", withMode("offline", null), 0, "offline"],
    ["approaching passes through", withMode("approaching", null), 0, "approaching"],
  ])("%s", (_, state, ms, mode) => {
    expect(widgetMode(state, after(ms))).toBe(mode);
  });
});
