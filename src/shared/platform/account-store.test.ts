import { describe, expect, it } from "vitest";
import { memoryKv } from "../../testing/hub/fakes";
import { accountKeys, accountStore, forgetAccount } from "./account-store";
import { storageKeys } from "./kv-store";

const signedIn = (deviceId: string) => memoryKv({ deviceId });

describe("the account's store", () => {
  it("gives back a value only under the sign-in that wrote it", () => {
    const kv = signedIn("device-A");
    accountStore(kv).set("focusPaused", "a's");
    expect(accountStore(kv).get("focusPaused")).toBe("a's");
    // Another sign-in on this computer, the value still stored: not offered.
    kv.set("deviceId", "device-B");
    expect(accountStore(kv).get("focusPaused")).toBeNull();
    kv.remove("deviceId");
    expect(accountStore(kv).get("focusPaused")).toBeNull();
  });

  it("lets the next sign-in take up what was written signed out", () => {
    const kv = memoryKv();
    accountStore(kv).set("captureWidgetDraft", "typed signed out");
    kv.set("deviceId", "device-A");
    expect(accountStore(kv).get("captureWidgetDraft")).toBe("typed signed out");
  });

  it.each([
    ["an older, unbound form", '{"taskId":null,"title":"Report","minutes":12}'],
    ["text that is not JSON", "{oops"],
    ["a record without a text value", '{"owner":"device-A","value":3}'],
    ["an owner that is not text", '{"owner":7,"value":"x"}'],
  ])("reads %s as absent", (_, stored) => {
    const kv = memoryKv({ deviceId: "device-A", focusPaused: stored });
    expect(accountStore(kv).get("focusPaused")).toBeNull();
  });

  it("sign-out forgets every key of the account and keeps the computer's", () => {
    const computer = {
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
    };
    const kv = memoryKv({ ...computer, ...Object.fromEntries(accountKeys.map((key) => [key, "x"])) });
    forgetAccount(kv);
    expect(Object.fromEntries(kv.data)).toEqual(computer);
    expect(accountKeys).toContain(storageKeys.focusPaused);
  });
});
