// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { createKvStore, readJson, readOpacity, readSnoozeShortMin, storageKeys, writeJson } from "./kv-store";

afterEach(() => localStorage.clear());

const broken = (): Storage => {
  throw new DOMException("The operation is insecure.", "SecurityError");
};
const full = () =>
  Object.assign(Object.create(localStorage) as Storage, {
    setItem() {
      throw new DOMException("quota", "QuotaExceededError");
    },
    removeItem() {
      throw new DOMException("gone", "InvalidStateError");
    },
    getItem() {
      throw new DOMException("gone", "InvalidStateError");
    },
  });

describe("KvStore", () => {
  it("keeps text under text keys in the shared storage", () => {
    const kv = createKvStore();
    expect(kv.get("serverUrl")).toBeNull();
    kv.set("serverUrl", "http://127.0.0.1:8787");
    expect(createKvStore().get("serverUrl")).toBe("http://127.0.0.1:8787");
    kv.remove("serverUrl");
    expect(kv.get("serverUrl")).toBeNull();
  });

  it.each([
    ["storage that cannot be reached", broken],
    ["storage that fails every operation", full],
  ])("never fails with %s", (_, storage) => {
    const kv = createKvStore(storage);
    expect(() => kv.set("opacity", "0.8")).not.toThrow();
    expect(() => kv.remove("opacity")).not.toThrow();
    expect(kv.get("opacity")).toBeNull();
  });

  it("names each shared key by its own text", () => {
    expect(Object.entries(storageKeys).every(([name, key]) => name === key)).toBe(true);
    expect(Object.keys(storageKeys)).toHaveLength(19);
  });
});

describe("readJson and writeJson", () => {
  const kv = createKvStore();
  const positive = (v: unknown) => {
    if (typeof v !== "number" || v <= 0) throw new Error("not positive");
    return v;
  };

  it.each<[string, string | null, number | null]>([
    ["absent", null, null],
    ["not JSON", "{oops", null],
    ["empty", "", null],
    ["refused by the parse function", "-3", null],
    ["accepted", "7", 7],
  ])("%s gives %j", (_, stored, value) => {
    if (stored !== null) kv.set("k", stored);
    expect(readJson(kv, "k", positive)).toBe(value);
  });

  it("writes compact JSON, and nothing for a value JSON cannot hold", () => {
    writeJson(kv, "k", { a: [1, 2], b: "c" });
    expect(kv.get("k")).toBe('{"a":[1,2],"b":"c"}');
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    writeJson(kv, "k", cyclic);
    writeJson(kv, "k", undefined);
    expect(kv.get("k")).toBe('{"a":[1,2],"b":"c"}');
  });
});

describe("stored numbers", () => {
  const kv = createKvStore();
  it.each<[string | null, number]>([
    [null, 1],
    ["", 1],
    ["  ", 1],
    ["abc", 1],
    ["NaN", 1],
    ["Infinity", 1],
    ["0.75", 0.75],
    ["0.1", 0.4],
    ["-2", 0.4],
    ["3", 1],
    ["1", 1],
  ])("opacity %j reads as %s", (stored, value) => {
    if (stored !== null) kv.set("opacity", stored);
    expect(readOpacity(kv)).toBe(value);
  });

  it.each<[string | null, number]>([
    [null, 15],
    ["", 15],
    ["ten", 15],
    ["7.5", 15],
    ["Infinity", 15],
    ["10", 10],
    ["30.0", 30],
    [" 20 ", 20],
  ])("snooze %j reads as %s", (stored, value) => {
    if (stored !== null) kv.set("snoozeShortMin", stored);
    expect(readSnoozeShortMin(kv)).toBe(value);
  });
});
