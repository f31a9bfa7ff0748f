import { describe, expect, it } from "vitest";
import type { ChatReply } from "../../../../shared/model";
import { chatReply as reply } from "../../../../testing/model-fixtures";
import { handsOver, replyButtons } from "./coach";

describe("the buttons under the last reply", () => {
  it.each<[string, ChatReply | null, ReturnType<typeof replyButtons>]>([
    ["no reply", null, { confirm: null, undo: null }],
    ["a plain answer", reply({}), { confirm: null, undo: null }],
    ["a change made", reply({ groupId: "G1" }), { confirm: null, undo: "G1" }],
    [
      "a confirmation without a kind",
      reply({ confirmationId: "C1" }),
      { confirm: { id: "C1", kind: "delete", danger: true }, undo: null },
    ],
    [
      "a confirmation to remember, with a group",
      reply({ confirmationId: "C1", confirmationKind: "remember", groupId: "G1" }),
      { confirm: { id: "C1", kind: "remember", danger: false }, undo: null },
    ],
    [
      "a confirmation to forget",
      reply({ confirmationId: "C1", confirmationKind: "forget" }),
      { confirm: { id: "C1", kind: "forget", danger: false }, undo: null },
    ],
  ])("%s", (_name, last, buttons) => {
    expect(replyButtons(last)).toEqual(buttons);
  });
});

describe("a question handed over", () => {
  it.each<[string | null, boolean, boolean, boolean]>([
    ["What now?", true, false, true],
    ["What now?", true, true, false],
    ["What now?", false, false, false],
    [null, true, false, false],
  ])("%j, client %s, another call under way %s: goes %s", (question, client, busy, goes) => {
    expect(handsOver(question, client, busy)).toBe(goes);
  });
});
