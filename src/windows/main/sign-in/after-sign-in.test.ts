import { beforeEach, expect, it, vi } from "vitest";
import type { KvStore } from "../../../shared/platform/kv-store";
import { afterSignIn } from "./after-sign-in";

let stored: Map<string, string>;
const kv: KvStore = {
  get: (key) => stored.get(key) ?? null,
  set: (key, value) => void stored.set(key, value),
  remove: (key) => void stored.delete(key),
};
beforeEach(() => {
  stored = new Map();
});

it("the first sign-in on this computer switches start at login on, once", async () => {
  const hub = { paired: vi.fn(async () => undefined) };
  const enable = vi.fn(async () => undefined);
  await afterSignIn(hub, kv, enable);
  await afterSignIn(hub, kv, enable);
  expect(hub.paired).toHaveBeenCalledTimes(2);
  expect(enable).toHaveBeenCalledTimes(1);
  expect(stored.get("autostartInitialised")).toBe("1");
});

it("a refusal of start at login is not asked again", async () => {
  const enable = vi.fn(async () => Promise.reject(new Error("no autostart folder")));
  await afterSignIn({ paired: async () => undefined }, kv, enable);
  expect(stored.get("autostartInitialised")).toBe("1");
});

it("a failure of the hub fails the sign-in and leaves start at login alone", async () => {
  const enable = vi.fn(async () => undefined);
  await expect(afterSignIn({ paired: () => Promise.reject(new Error("hub")) }, kv, enable)).rejects.toThrow();
  expect(enable).not.toHaveBeenCalled();
  expect(stored.has("autostartInitialised")).toBe(false);
});
