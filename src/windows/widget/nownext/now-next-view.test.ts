import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { formatTime } from "../../../shared/platform/format";
import { lineText, pageText, switchLocale, userText } from "../../../shared/strings";
import { later, live, nowItem, REMINDER, SESSION, summary, T0, TASK } from "../../../testing/widget/fixtures";
import { type NowNextInput, type NowNextView, nowNextView } from "./now-next-view";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));

const input = (fields: Partial<NowNextInput> = {}): NowNextInput => ({
  paired: true,
  live: live(),
  snoozeShortMin: 15,
  now: T0,
  picker: null,
  error: null,
  ...fields,
});

const names = (view: NowNextView) => ("buttons" in view ? view.buttons.map((b) => b.name) : []);
const strip = (view: NowNextView) => {
  if (view.layout !== "strip") throw new Error(`expected the strip, got ${view.layout}`);
  return view;
};

const openReminder = { id: REMINDER, level: "critical" as const, step: 2, message: "Take the pills" };
const question = { sessionId: SESSION, title: "Write the report" };
const taskButtons = ["Done", "Snooze", "Focus", "Not now"];
const offline = { connected: false, downSince: T0.toISOString() };

describe("what the now/next strip shows, in order of precedence", () => {
  it.each([
    ["a task now", {}, summary(), userText("Call the bank"), taskButtons],
    [
      "a task that suggests a breakdown",
      {},
      summary({ now: nowItem({ suggestBreakdown: true }) }),
      userText("Call the bank"),
      [...taskButtons, "Break it down?"],
    ],
    [
      "an event now: its title, no buttons",
      {},
      summary({ now: nowItem({ kind: "event" }) }),
      userText("Call the bank"),
      [],
    ],
    ["nothing now", {}, summary({ now: null }), pageText("Nothing right now"), []],
    ["no summary yet: it claims nothing", {}, null, pageText("Loading…"), []],
    [
      "a focus question over the task buttons",
      { focusQuestion: question },
      summary(),
      { before: "⏱ Time’s up: ", user: "Write the report", after: "" },
      ["✅ Done", "🔁 Another round", "☕ Break"],
    ],
    [
      "an open alert over the focus question",
      { focusQuestion: question },
      summary({ openReminder, mode: "critical" }),
      { before: "🔔 ", user: "Take the pills", after: "" },
      ["✅ Done", "⏰ 15 min"],
    ],
    [
      "the actions the reminder announced",
      { knownActions: { [REMINDER]: ["on_my_way", "snooze"] as ("on_my_way" | "snooze")[] } },
      summary({ openReminder }),
      { before: "🔔 ", user: "Take the pills", after: "" },
      ["🚶 On my way", "⏰ 15 min"],
    ],
    [
      "a reminder answered here shows no more",
      { resolved: { [REMINDER]: T0.getTime() } },
      summary({ openReminder }),
      userText("Call the bank"),
      taskButtons,
    ],
  ] as const)("%s", (_, fields, nowNext, title, buttons) => {
    const view = strip(nowNextView(input({ live: live(fields, nowNext) })));
    expect(view.title).toEqual(title);
    expect(names(view)).toEqual(buttons);
  });

  it("offline: the alert still shows; the question and the task buttons do not", () => {
    const at = later(30_001);
    const withAlert = strip(
      nowNextView(
        input({ now: at, live: live({ ...offline, focusQuestion: question }, summary({ openReminder })) }),
      ),
    );
    expect([lineText(withAlert.title), names(withAlert)]).toEqual([
      "🔔 \u2068Take the pills\u2069",
      ["✅ Done", "⏰ 15 min"],
    ]);
    const plain = strip(nowNextView(input({ now: at, live: live({ ...offline, focusQuestion: question }) })));
    expect([lineText(plain.title), names(plain)]).toEqual(["\u2068Call the bank\u2069", []]);
  });

  it("a running focus shows done and stop, and nothing else", () => {
    const focus = { sessionId: SESSION, plannedEndAt: later(25 * 60_000).toISOString(), remainingSec: 1500 };
    const view = nowNextView(
      input({ error: "ignored here", live: live({}, summary({ mode: "focus", focus })) }),
    );
    expect(view).toMatchObject({ layout: "focus", title: userText("Call the bank") });
    expect(names(view)).toEqual(["Done", "Stop"]);
    expect("buttons" in view && view.buttons.map((b) => b.action)).toEqual([
      { kind: "endFocus", sessionId: SESSION, outcome: "done" },
      { kind: "now", request: { action: "stop_focus" } },
    ]);
  });

  it("signed out shows only the sign-in link, whatever the state", () => {
    expect(nowNextView(input({ paired: false, live: live({}, summary({ openReminder })) }))).toEqual({
      layout: "notPaired",
    });
  });
});

describe("the pickers replace the quick buttons", () => {
  it.each([
    [
      "focus",
      summary({ now: nowItem({ estimateMin: 40 }) }),
      ["40 min (estimate)", "15 min", "25 min", "45 min"],
    ],
    ["snooze", summary(), ["15 min", "1 hour", "Tomorrow"]],
  ] as const)("%s", (picker, nowNext, labels) => {
    const view = strip(nowNextView(input({ picker, live: live({}, nowNext) })));
    expect(view.buttons.map((b) => b.text)).toEqual(labels);
  });

  it.each([
    ["an estimate of its own leads on a row of its own", 40, [true, false, false, false]],
    ["an estimate equal to a length still widens its row", 25, [true, false, false]],
    ["without an estimate the lengths share one row", null, [false, false, false]],
  ] as const)("focus lengths: %s", (_, estimateMin, rowEnds) => {
    const view = strip(
      nowNextView(input({ picker: "focus", live: live({}, summary({ now: nowItem({ estimateMin }) })) })),
    );
    expect(view.buttons.map((b) => b.rowEnds ?? false)).toEqual(rowEnds);
  });

  it("each choice is the request it sends", () => {
    const [first] = strip(nowNextView(input({ picker: "snooze" }))).buttons;
    expect(first?.action).toEqual({ kind: "now", request: { action: "snooze", preset: "short" } });
    const [focus] = strip(nowNextView(input({ picker: "focus" }))).buttons;
    expect(focus?.action).toMatchObject({ kind: "now", request: { action: "start_focus" } });
  });
});

describe("the bottom line", () => {
  it.each([
    [
      "the next item",
      {},
      summary({ next: nowItem({ title: "Standup", kind: "event" }) }),
      null,
      { before: "Next: ", user: "Standup", after: "" },
    ],
    ["empty without a next item", {}, summary(), null, pageText("")],
    ["the failure text over everything", offline, summary(), "That didn’t work", null],
    [
      "offline, never synced",
      { ...offline, syncedAt: null },
      summary(),
      null,
      pageText("No connection to the server"),
    ],
  ] as const)("%s", (_, fields, nowNext, error, expected) => {
    const view = strip(nowNextView(input({ now: later(31_000), error, live: live(fields, nowNext) })));
    expect(view.bottom).toEqual(expected ?? pageText(error ?? ""));
  });

  it("offline since the last sync", () => {
    const view = strip(nowNextView(input({ now: later(31_000), live: live(offline) })));
    expect(view.bottom).toEqual(pageText(`Last updated at ${formatTime(T0.toISOString())}`));
  });

  it("down for exactly 30 seconds is not offline yet", () => {
    const view = strip(nowNextView(input({ now: later(30_000), live: live(offline) })));
    expect(names(view)).toEqual(taskButtons);
  });
});

describe("the task's buttons", () => {
  it("the task's id and title go with the break-down request", () => {
    const view = strip(
      nowNextView(input({ live: live({}, summary({ now: nowItem({ suggestBreakdown: true }) })) })),
    );
    expect(view.buttons.at(-1)?.action).toEqual({ kind: "breakdown", taskId: TASK, title: "Call the bank" });
  });
});
