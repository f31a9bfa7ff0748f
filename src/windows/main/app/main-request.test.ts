import { describe, expect, it } from "vitest";
import type { MainRequest } from "../../../shared/hub-rpc";
import { type HandledRequest, requestStep } from "./main-request";

describe("requestStep", () => {
  const handled = (seq: number, run = "hub-1"): HandledRequest => ({ run, seq });
  const go = (seq: number, view: string | null, plan = false, run = "hub-1") => ({
    handled: { run, seq },
    plan,
    kind: "go",
    view,
  });

  it.each([
    ["no request", null, null, null],
    ["a seq already handled", { seq: 3, view: "tasks" }, handled(3), null],
    ["a lower seq", { seq: 2, view: "tasks" }, handled(3), null],
    ["a view", { seq: 4, view: "tasks" }, handled(3), go(4, "tasks")],
    ["the first request of the page", { seq: 1, view: "notes" }, null, go(1, "notes")],
    // The hub page loaded again by itself and counts from 1: its requests are new.
    [
      "a reloaded hub's first",
      { seq: 1, view: "notes", run: "hub-2" },
      handled(7),
      go(1, "notes", false, "hub-2"),
    ],
    ["a plan", { seq: 1, view: "today", plan: true }, handled(0), go(1, "today", true)],
    [
      "a question",
      { seq: 1, view: "coach", ask: "why?" },
      handled(0),
      { handled: { run: "hub-1", seq: 1 }, plan: false, kind: "ask", text: "why?" },
    ],
    ["an unknown view", { seq: 1, view: "reminders" }, handled(0), go(1, null)],
    ["no view", { seq: 1 }, handled(0), go(1, null)],
  ])("%s", (_name, request, last, expected) => {
    // A request as it may arrive from an older hub: any text as the view.
    const arrived = request && ({ run: "hub-1", ...request } as MainRequest);
    expect(requestStep(arrived, last)).toEqual(expected);
  });
});
