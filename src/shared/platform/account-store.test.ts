import { describe, expect, it } from "vitest";
import { memoryKv } from "../../testing/hub/fakes";
import {
  type Owned,
  type SignedIn,
  accountKeys,
  belongsTo,
  forgetAccount,
  ownedBy,
  ownerOf,
} from "./account-store";
import { storageKeys } from "./kv-store";

describe("the account's keys", () => {
  it("sign-out forgets every key of the account and keeps the computer's and the drafts waiting for their accounts", () => {
    const kept = {
      serverUrl: "http://127.0.0.1:8787",
      captureQueue: "[]",
      locale: "en",
      appearance: "{}",
      widgets: "{}",
      opacity: "0.8",
      snoozeShortMin: "20",
      autostartInitialised: "1",
      mainTab: "tasks",
      settingsSection: "widgets",
      taskGrouping: "area",
      drafts: '[{"place":"coach","text":"what now?","account":"A"}]',
      captureWidgetDraft: '[{"place":"capture","text":"call the clinic","account":"A"}]',
      braindumpWidgetDraft: '[{"place":"braindump","text":"rent","account":"A"}]',
    };
    const kv = memoryKv({ ...kept, ...Object.fromEntries(accountKeys.map((key) => [key, "x"])) });
    forgetAccount(kv);
    expect(Object.fromEntries(kv.data)).toEqual(kept);
    expect(accountKeys).toContain(storageKeys.focusPaused);
  });
});

describe("whose an entry is", () => {
  const a: SignedIn = { account: "A", device: "device-A" };
  const unknown: SignedIn = { account: null, device: "device-A" };
  const nobody: SignedIn = { account: null, device: null };

  it.each<[string, boolean, boolean, Owned, SignedIn]>([
    ["the account's own", true, true, { account: "A" }, a],
    ["another account's", false, false, { account: "B" }, a],
    ["an account's, while signed out", false, false, { account: "A" }, nobody],
    ["the sign-in's, its account known since", true, true, { device: "device-A" }, a],
    ["the sign-in's, its account not known yet", true, true, { device: "device-A" }, unknown],
    ["an earlier sign-in's", false, false, { device: "device-B" }, a],
    ["nobody's, to an account", true, false, {}, a],
    ["nobody's, signed out", true, false, {}, nobody],
  ])("%s: offered %s, deleted with the account %s", (_, offered, deleted, entry, who) => {
    expect(belongsTo(entry, who)).toBe(offered);
    expect(ownedBy(entry, who)).toBe(deleted);
  });

  it.each<[string, SignedIn, Owned]>([
    ["the account once known", a, { account: "A" }],
    ["the sign-in until then", unknown, { device: "device-A" }],
    ["nobody signed out", nobody, {}],
  ])("an entry made now is marked with %s", (_, who, owner) => {
    expect(ownerOf(who)).toEqual(owner);
  });
});
