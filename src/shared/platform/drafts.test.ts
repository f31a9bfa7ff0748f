import { describe, expect, it } from "vitest";
import { type MemoryKv, memoryKv } from "../../testing/hub/fakes";
import { forgetAccount } from "./account-store";
import { afterFailedSend, afterSend, draftBook } from "./drafts";

/** The store as a sign-in leaves it: its device, and its account once known. */
const signedIn = (kv: MemoryKv, deviceId: string, accountId?: string) => {
  kv.set("deviceId", deviceId);
  if (accountId === undefined) kv.remove("accountId");
  else kv.set("accountId", accountId);
  return kv;
};

describe("drafts", () => {
  const note = { key: "drafts", place: "note:1" };
  const coach = { key: "drafts", place: "coach" };
  const widget = { key: "captureWidgetDraft", place: "capture" };

  it("keeps each place's text apart under the window's key, and drops it", () => {
    const kv = signedIn(memoryKv(), "device-A", "A");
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

  it("waits through a sign-out for its own account, whatever signs in meanwhile, and is offered to no other", () => {
    const kv = signedIn(memoryKv(), "device-A1", "A");
    draftBook(kv).write(coach, "a's question");
    forgetAccount(kv);
    expect(draftBook(kv).read(coach)).toBeNull();
    signedIn(kv, "device-B", "B");
    expect(draftBook(kv).read(coach)).toBeNull();
    draftBook(kv).write(coach, "b's question");
    forgetAccount(kv);
    // The first account again, on a new sign-in (a new device id).
    signedIn(kv, "device-A2", "A");
    expect(draftBook(kv).read(coach)).toBe("a's question");
    signedIn(kv, "device-B2", "B");
    expect(draftBook(kv).read(coach)).toBe("b's question");
  });

  it("a book writes for the account it was made under, though another signed in since", () => {
    const kv = signedIn(memoryKv(), "device-A", "A");
    const a = draftBook(kv);
    a.write(coach, "a's question");
    forgetAccount(kv);
    signedIn(kv, "device-B", "B");
    // A's field, still open when B signed in, writes on for A.
    a.write(coach, "a's question, longer");
    expect(draftBook(kv).read(coach)).toBeNull();
    signedIn(kv, "device-A2", "A");
    expect(draftBook(kv).read(coach)).toBe("a's question, longer");
  });

  it("typed while signed out, goes to the account that signs in next and is offered to none after it", () => {
    const kv = memoryKv();
    draftBook(kv).write(widget, "buy milk");
    expect(draftBook(kv).read(widget)).toBe("buy milk");
    signedIn(kv, "device-A", "A");
    expect(draftBook(kv).read(widget)).toBe("buy milk");
    forgetAccount(kv);
    signedIn(kv, "device-B", "B");
    expect(draftBook(kv).read(widget)).toBeNull();
  });

  it("the account's own draft is offered before one typed signed out, which waits, lost to none", () => {
    const kv = signedIn(memoryKv(), "device-A", "A");
    draftBook(kv).write(widget, "call the clinic");
    forgetAccount(kv);
    draftBook(kv).write(widget, "buy milk");
    signedIn(kv, "device-A2", "A");
    const a = draftBook(kv);
    expect(a.read(widget)).toBe("call the clinic");
    a.write(widget, "");
    expect(draftBook(kv).read(widget)).toBe("buy milk");
  });

  it("typed before the account was known, is that sign-in's: its account takes it up, no other sign-in is offered it", () => {
    const kv = signedIn(memoryKv(), "device-A");
    draftBook(kv).write(coach, "typed early");
    signedIn(kv, "device-B", "B");
    expect(draftBook(kv).read(coach)).toBeNull();
    signedIn(kv, "device-A", "A");
    expect(draftBook(kv).read(coach)).toBe("typed early");
    // Taken up: the account's now, on its later sign-ins too.
    forgetAccount(kv);
    signedIn(kv, "device-A2", "A");
    expect(draftBook(kv).read(coach)).toBe("typed early");
  });

  // An earlier version kept one record per key, bound to the sign-in that wrote it.
  const earlier = (owner: string | null) =>
    JSON.stringify({ owner, value: JSON.stringify({ coach: "earlier question", "note:1": "{}" }) });

  it.each<[string, string | null, string | null, string]>([
    ["of the sign-in still current", "earlier question", null, earlier("device-A")],
    ["of an earlier sign-in", null, null, earlier("device-Z")],
    ["written signed out", "earlier question", null, earlier(null)],
    ["that is not JSON", null, null, "{oops"],
    ["of another shape", null, null, '{"owner":7,"value":"x"}'],
  ])("an earlier form %s: offered %s, then to another account %s", (_, offered, toAnother, stored) => {
    const kv = signedIn(memoryKv({ drafts: stored }), "device-A", "A");
    expect(draftBook(kv).read(coach)).toBe(offered);
    forgetAccount(kv);
    signedIn(kv, "device-B", "B");
    expect(draftBook(kv).read(coach)).toBe(toAnother);
    // Whatever was stored, a draft typed now is kept beside it.
    draftBook(kv).write(note, "b's note");
    expect(draftBook(kv).read(note)).toBe("b's note");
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
