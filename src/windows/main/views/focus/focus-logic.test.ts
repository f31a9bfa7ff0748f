import { describe, expect, it } from "vitest";
import { makeTask } from "../../../../testing/list-fixtures";
import type { FocusCurrent, FocusSession } from "../../../../shared/model";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { focusKeys, readBreakUntil, readFocusStep, readPausedFocus } from "./focus-memory";
import {
  breakEnd,
  breakRemainingSec,
  chooseFocusState,
  lengthChoices,
  minutesToUse,
  shownChoice,
  taskOptions,
} from "./focus-state";

const now = Date.parse("2026-12-16T10:00:00Z");
const sessionId = "01HZX3K9Q80000000000000100";

function session(fields: Partial<FocusSession> = {}): FocusSession {
  return {
    id: sessionId,
    taskId: makeTask(1).id,
    title: "Write the report",
    startedAt: "2026-12-16T09:50:00Z",
    plannedEndAt: "2026-12-16T10:15:00Z",
    endedAt: null,
    outcome: null,
    ...fields,
  };
}

const running: FocusCurrent = { session: session(), awaitingOutcome: false };
const ended: FocusCurrent = {
  session: session({ endedAt: "2026-12-16T10:15:00Z" }),
  awaitingOutcome: true,
};
const finished: FocusCurrent = {
  session: session({ endedAt: "2026-12-16T10:15:00Z", outcome: "done" }),
  awaitingOutcome: false,
};
const question = { sessionId, title: "Asked by the server" };
const later = now + 60_000;
const earlier = now - 1;

// The task with two open steps (made in this order) and one done.
const todo = [
  makeTask(1, { title: "Write the report" }),
  makeTask(2, { parentId: makeTask(1).id, title: "Outline", createdAt: "2026-01-01T00:00:01.000Z" }),
  makeTask(3, { parentId: makeTask(1).id, title: "Draft", createdAt: "2026-01-01T00:00:02.000Z" }),
  makeTask(4, { parentId: makeTask(1).id, title: "Old", status: "done" }),
];

describe("the state the view shows", () => {
  it.each([
    ["a break ahead, nothing running", later, undefined, null, "break"],
    ["a break over", earlier, undefined, null, "setup"],
    ["a running session over a break", later, running, null, "running"],
    ["a running session", null, running, null, "running"],
    ["the server awaits an outcome", null, ended, null, "closeout"],
    ["a question while the load still shows it running", null, running, question, "closeout"],
    ["a question before anything loaded", null, undefined, question, "closeout"],
    ["a break ahead and an outcome awaited", later, ended, null, "break"],
    ["a session ended with its outcome", null, finished, null, "setup"],
    ["nothing at all", null, { session: null, awaitingOutcome: false }, null, "setup"],
    ["an outcome awaited without any session", null, { session: null, awaitingOutcome: true }, null, "setup"],
  ] as const)("%s: %s", (_case, breakUntil, current, asked, kind) => {
    const state = chooseFocusState({ breakUntil, now, current, question: asked, todo, stepFor: () => null });
    expect(state.kind).toBe(kind);
  });

  it("running: the open steps of the session's task, in the order they were written", () => {
    const state = chooseFocusState({
      breakUntil: null,
      now,
      current: running,
      question: null,
      todo,
      stepFor: () => null,
    });
    expect(state.kind === "running" && state.steps.map((s) => s.title)).toEqual(["Outline", "Draft"]);
  });

  it.each([
    ["the stored step of that session", makeTask(3).id, "Draft"],
    ["a step stored for another session falls back to the first", null, "Outline"],
  ])("close-out takes %s", (_case, stored, title) => {
    const state = chooseFocusState({
      breakUntil: null,
      now,
      current: ended,
      question: null,
      todo,
      stepFor: (id) => (id === sessionId ? stored : makeTask(2).id),
    });
    expect(state).toMatchObject({ kind: "closeout", sessionId, title: "Write the report" });
    expect(state.kind === "closeout" && state.step?.title).toBe(title);
  });

  it("close-out: the question's title before the session's", () => {
    const state = chooseFocusState({
      breakUntil: null,
      now,
      current: ended,
      question,
      todo,
      stepFor: () => null,
    });
    expect(state).toMatchObject({ kind: "closeout", title: "Asked by the server" });
  });
});

describe("the break", () => {
  it("lasts five minutes and counts whole seconds down to 0", () => {
    expect(breakEnd(now) - now).toBe(300_000);
    expect(breakRemainingSec(now + 299_600, now)).toBe(300);
    expect(breakRemainingSec(now + 1_400, now)).toBe(1);
    expect(breakRemainingSec(now - 5_000, now)).toBe(0);
  });
});

describe("the setup's choices", () => {
  const nowTask = {
    kind: "task" as const,
    id: makeTask(1).id,
    title: "Write the report",
    startsAt: null,
    leaveAt: null,
    estimateMin: null,
  };

  it("with no tasks and no now task the choice is a new task", () => {
    const options = taskOptions(null, []);
    expect(options.map((o) => o.value)).toEqual(["new"]);
    expect(shownChoice(null, options)).toBe("new");
  });

  it("the now task first, then the top-level tasks, then a new task; steps are not offered", () => {
    const options = taskOptions(nowTask, [...todo, makeTask(5)]);
    expect(options.map((o) => [o.value, o.isNow])).toEqual([
      [makeTask(1).id, true],
      [makeTask(5).id, false],
      ["new", false],
    ]);
    expect(shownChoice(null, options)).toBe(makeTask(1).id);
    expect(shownChoice(makeTask(5).id, options)).toBe(makeTask(5).id);
    // A pick that went away (done elsewhere) falls back to the default.
    expect(shownChoice(makeTask(9).id, options)).toBe(makeTask(1).id);
  });

  it.each([
    [30, ["30 (estimate)", "15", "25", "45"]],
    [25, ["15", "25 (estimate)", "45"]],
    [300, ["15", "25", "45"]],
    [null, ["15", "25", "45"]],
  ])("a task estimated at %s min offers %j", (estimateMin, offered) => {
    const choices = lengthChoices(makeTask(1, { estimateMin }));
    expect(choices.map((c) => (c.estimate ? `${c.minutes} (estimate)` : `${c.minutes}`))).toEqual(offered);
  });

  it.each([
    ["", 15, 15],
    ["30", 15, 30],
    [" 45 ", 15, 45],
    ["1", 15, 1],
    ["240", 15, 240],
    ["0", 15, null],
    ["241", 15, null],
    ["2.5", 15, null],
    ["-5", 15, null],
    ["1e2", 15, null],
    ["abc", 15, null],
  ])("custom text %j over preset %d uses %s", (custom, preset, minutes) => {
    expect(minutesToUse(custom, preset)).toBe(minutes);
  });
});

function kvWith(key: string, text: string | null): KvStore {
  return {
    get: (k) => (k === key ? text : null),
    set: () => undefined,
    remove: () => undefined,
  };
}

describe("stored values that are stale, hand-written or hostile read as absent", () => {
  it.each([
    [null, null],
    ["not json", null],
    ["null", null],
    ["5", null],
    ['"text"', null],
    ["[]", null],
    [`["${sessionId}", "x"]`, null],
    [`{"sessionId": "${sessionId}"}`, null],
    [`{"sessionId": "${sessionId}", "stepId": 5}`, null],
    [`{"sessionId": "${sessionId}", "stepId": ""}`, null],
    [`{"sessionId": "another", "stepId": "S"}`, null],
    [`{"sessionId": "${sessionId}", "stepId": "S"}`, "S"],
  ])("focusStep %s gives %s", (text, step) => {
    expect(readFocusStep(sessionId, kvWith(focusKeys.step, text))).toBe(step);
  });

  it.each([
    [null, null],
    ["", null],
    ["null", null],
    ["[1]", null],
    ["true", null],
    ["0", null],
    ["-5", null],
    ["Infinity", null],
    ["soon", null],
    ["1781604000000", 1781604000000],
    [" 1781604000000\n", 1781604000000],
  ])("focusBreakUntil %j gives %s", (text, until) => {
    expect(readBreakUntil(kvWith(focusKeys.breakUntil, text))).toBe(until);
  });

  it.each([
    [null, null],
    ["not json", null],
    ["null", null],
    ["12", null],
    ["[]", null],
    ["[25]", null],
    ['{"minutes": 0}', null],
    ['{"minutes": "25"}', null],
    ['{"minutes": 25}', { taskId: null, title: null, minutes: 25 }],
    ['{"minutes": 300, "taskId": 7, "title": ["x"]}', { taskId: null, title: null, minutes: 240 }],
    ['{"minutes": 12, "taskId": "T", "title": "Report"}', { taskId: "T", title: "Report", minutes: 12 }],
  ])("focusPaused %s gives %j", (text, paused) => {
    expect(readPausedFocus(kvWith(focusKeys.paused, text))).toEqual(paused);
  });
});
