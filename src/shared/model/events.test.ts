import { describe, expect, it } from "vitest";
import { parseServerEvent, serverEventTypes } from "./events";
import { at, nowNext, reminder, ulid } from "../../testing/model-fixtures";

const frame = (type: string, payload: unknown, extra: object = {}) =>
  JSON.stringify({ type, payload, at, ...extra });

describe("parseServerEvent", () => {
  it("knows exactly the eight event types", () => {
    expect(serverEventTypes).toEqual([
      "now_next.updated",
      "reminder.fired",
      "reminder.escalated",
      "reminder.resolved",
      "focus.tick",
      "focus.ended",
      "entity.changed",
      "system.notice",
    ]);
  });

  it.each([
    ["text that is not JSON", "{type: now_next.updated"],
    ["an empty text", ""],
    [
      "a JSON array",
      JSON.stringify([{ type: "focus.tick", payload: { sessionId: ulid(), remainingSec: 1 }, at }]),
    ],
    ["JSON null", "null"],
    ["a JSON number", "42"],
    ["a JSON string", JSON.stringify(frame("focus.tick", { sessionId: ulid(), remainingSec: 1 }))],
    ["a type that is not text", JSON.stringify({ type: 7, payload: {}, at })],
    [
      "an `at` without a zone",
      JSON.stringify({
        type: "focus.tick",
        payload: { sessionId: ulid(), remainingSec: 1 },
        at: "2024-05-01T10:20:30",
      }),
    ],
    ["no `at`", JSON.stringify({ type: "focus.tick", payload: { sessionId: ulid(), remainingSec: 1 } })],
    ["no payload", JSON.stringify({ type: "system.notice", at })],
    ["a type outside the catalogue", frame("task.created", {})],
    ["a type in the wrong case", frame("Focus.Tick", { sessionId: ulid(), remainingSec: 1 })],
    ["the inherited name constructor", frame("constructor", {})],
    ["the inherited name __proto__", frame("__proto__", {})],
    ["the inherited name toString", frame("toString", {})],
    ["the inherited name hasOwnProperty", frame("hasOwnProperty", {})],
    ["a negative focus.tick", frame("focus.tick", { sessionId: ulid(), remainingSec: -1 })],
    [
      "a reminder.escalated of step 0",
      frame("reminder.escalated", { reminderId: ulid(2), step: 0, level: "critical", reminder: reminder() }),
    ],
    [
      "a reminder.fired with one unknown action",
      frame("reminder.fired", { reminder: reminder(), actions: ["done", "ignore"] }),
    ],
    [
      "a reminder.resolved with an unknown action",
      frame("reminder.resolved", { reminderId: ulid(2), action: "forgotten", channel: null }),
    ],
    ["a system.notice of level error", frame("system.notice", { level: "error", message: "down" })],
    ["a now_next.updated with a bad summary", frame("now_next.updated", { ...nowNext(), mode: "busy" })],
  ])("yields nothing for %s", (_label, text) => {
    expect(parseServerEvent(text)).toBeNull();
  });

  it.each([undefined, null, 42, new ArrayBuffer(4)])("yields nothing for the non-text %s", (value) => {
    expect(parseServerEvent(value)).toBeNull();
  });

  it("yields nothing, without throwing, for a deeply nested frame", () => {
    const deep = `${"[".repeat(200_000)}${"]".repeat(200_000)}`;
    expect(parseServerEvent(`{"type":"system.notice","payload":${deep},"at":"${at}"}`)).toBeNull();
  });

  it.each([
    ["focus.tick", { sessionId: ulid(3), remainingSec: 0 }],
    ["focus.ended", { sessionId: ulid(3), taskId: null, title: null }],
    ["reminder.fired", { reminder: reminder(), actions: ["done", "snooze", "on_my_way"] }],
    ["reminder.escalated", { reminderId: ulid(2), step: 1, level: "critical", reminder: reminder() }],
    ["reminder.resolved", { reminderId: ulid(2), action: "expired", channel: "telegram" }],
    ["entity.changed", { type: "settings", id: "42", op: "update" }],
    ["system.notice", { level: "warning", message: "Maintenance at noon" }],
  ])("yields %s", (type, payload) => {
    const event = parseServerEvent(frame(type, { ...payload, unlisted: true }));
    expect(event).toEqual({ type, payload, at });
  });

  it("hands on a now_next.updated without the keys that no record lists", () => {
    const text = frame("now_next.updated", { ...nowNext(), hint: "x" }, { id: 9, version: 2 });
    expect(parseServerEvent(text)).toEqual({ type: "now_next.updated", payload: nowNext(), at });
  });

  it("keeps the order of the actions offered", () => {
    const event = parseServerEvent(
      frame("reminder.fired", { reminder: reminder(), actions: ["cancel", "done"] }),
    );
    expect(event?.type === "reminder.fired" && event.payload.actions).toEqual(["cancel", "done"]);
  });
});
