import { describe, expect, it } from "vitest";
import { memoryKv } from "../../testing/hub/fakes";
import { afterFailedSend, afterSend, draftBook } from "./drafts";

const signedIn = (deviceId: string) => memoryKv({ deviceId });

describe("drafts", () => {
  const note = { key: "drafts", place: "note:1" };
  const coach = { key: "drafts", place: "coach" };

  it("keeps each place's text apart under the window's key, and drops it", () => {
    const kv = signedIn("device-A");
    const drafts = draftBook(kv);
    drafts.write(note, '{"title":"","body":"milk"}');
    drafts.write(coach, "what now?");
    expect(drafts.read(note)).toBe('{"title":"","body":"milk"}');
    expect(draftBook(kv).read(coach)).toBe("what now?");
    drafts.write(note, "");
    expect(drafts.read(note)).toBeNull();
    drafts.write(coach, "");
    expect(kv.get("drafts")).toBeNull();
  });

  it("offers no draft of another sign-in; a book writes for the sign-in it was made under", () => {
    const kv = signedIn("device-A");
    const a = draftBook(kv);
    a.write(coach, "a's question");
    kv.set("deviceId", "device-B");
    expect(draftBook(kv).read(coach)).toBeNull();
    // A's field, still open when B signed in, writes on for A.
    a.write(coach, "a's question, longer");
    expect(draftBook(kv).read(coach)).toBeNull();
    draftBook(kv).write(note, "b's");
    kv.set("deviceId", "device-A");
    expect(draftBook(kv).read(coach)).toBeNull();
  });

  it.each<[string, string, string, string]>([
    ["nothing typed meanwhile", "buy milk", "buy milk", ""],
    ["only spaces added", "buy milk  \n", "buy milk", ""],
    ["a word typed after it", "buy milk and bread", "buy milk", "and bread"],
    ["a line typed after it", "buy milk\ncall mum", "buy milk\n", "call mum"],
    ["the sent text changed", "buy oat milk", "buy milk", "buy oat milk"],
    ["the field emptied and typed anew", "call mum", "buy milk", "call mum"],
  ])("after a send with %s, the field keeps only what was not sent", (_, current, sent, kept) => {
    expect(afterSend(current, sent)).toBe(kept);
  });

  it.each<[string, string, string, string]>([
    ["nothing typed meanwhile", "", "what next?", "what next?"],
    ["only spaces typed meanwhile", "  ", "what next?", "what next?"],
    ["words typed meanwhile", "and after that", "what next?", "what next? and after that"],
    ["the same question typed again", "what next? today", "what next?", "what next? today"],
  ])(
    "after a failed send with %s, the field holds the question before the rest",
    (_, current, unsent, held) => {
      expect(afterFailedSend(current, unsent)).toBe(held);
    },
  );
});
