import { describe, expect, it } from "vitest";
import type { MainRequest } from "../../../shared/hub-rpc";
import { requestStep } from "./main-request";

describe("requestStep", () => {
  it.each([
    ["no request", null, 0, null],
    ["a seq already handled", { seq: 3, view: "tasks" }, 3, null],
    ["a lower seq", { seq: 2, view: "tasks" }, 3, null],
    ["a view", { seq: 4, view: "tasks" }, 3, { seq: 4, kind: "go", view: "tasks", plan: false }],
    ["a plan", { seq: 1, view: "today", plan: true }, 0, { seq: 1, kind: "go", view: "today", plan: true }],
    [
      "a question",
      { seq: 1, view: "coach", ask: "why?" },
      0,
      { seq: 1, kind: "ask", text: "why?", plan: false },
    ],
    ["an unknown view", { seq: 1, view: "reminders" }, 0, { seq: 1, kind: "go", view: null, plan: false }],
    ["no view", { seq: 1 }, 0, { seq: 1, kind: "go", view: null, plan: false }],
  ])("%s", (_name, request, lastSeq, expected) => {
    // A request as it may arrive from an older hub: any text as the view.
    expect(requestStep(request as MainRequest | null, lastSeq)).toEqual(expected);
  });
});
