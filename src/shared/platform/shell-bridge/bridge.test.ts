// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { switchLocale } from "../../strings";
import { clock } from "../../theme";
import { type FakeShell, installFakeShell } from "../../../testing/fake-shell";
import { fetchWithTimeouts } from "./fetch";
import {
  disableAutostart,
  enableAutostart,
  isAutostartEnabled,
  openUrl,
  openWindow,
  platformPorts,
  quitApp,
  showNotification,
  tokenStore,
} from ".";
import { connectSocket } from "./socket";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
  switchLocale("he");
});

const sent = () => shell!.calls.map(({ cmd, args }) => ({ cmd, args }));
const refuse = (text: string) => () => {
  throw new Error(text);
};

describe("native commands and start at login", () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>, unknown, unknown]>([
    ["token get", () => tokenStore.get(), "token_get", {}, "t".repeat(40), "t".repeat(40)],
    ["token get, none stored", () => tokenStore.get(), "token_get", {}, null, null],
    ["token set", () => tokenStore.set("abc"), "token_set", { token: "abc" }, null, undefined],
    ["token delete", () => tokenStore.delete(), "token_delete", {}, null, undefined],
    ["openWindow", () => openWindow("capture"), "open_window", { label: "capture" }, null, undefined],
    [
      "openUrl",
      () => openUrl("mailto:help@example.com"),
      "open_url",
      { url: "mailto:help@example.com" },
      null,
      undefined,
    ],
    ["quitApp", () => quitApp(), "quit", {}, null, undefined],
    ["isAutostartEnabled", () => isAutostartEnabled(), "autostart.is_enabled", {}, true, true],
    ["enableAutostart", () => enableAutostart(), "autostart.enable", {}, null, undefined],
    ["disableAutostart", () => disableAutostart(), "autostart.disable", {}, null, undefined],
  ])("%s", async (_, call, cmd, args, answer, result) => {
    shell = installFakeShell({ answer: () => answer });
    await expect(call()).resolves.toEqual(result);
    expect(sent()).toEqual([{ cmd, args }]);
  });

  it("a command's error text fails the wrapper's call", async () => {
    shell = installFakeShell({ answer: refuse("Secret Service unavailable") });
    await expect(tokenStore.get()).rejects.toThrow("Secret Service unavailable");
  });
});

describe("showNotification", () => {
  it.each<[string, boolean, string | null, "he" | "en", { title: string; body: string } | null]>([
    ["permitted", true, null, "he", { title: "תזכורת", body: "Call the bank" }],
    ["permitted, in English", true, null, "en", { title: "Reminder", body: "Call the bank" }],
    ["granted on request", false, "granted", "en", { title: "Reminder", body: "Call the bank" }],
    ["refused", false, "denied", "en", null],
    ["left undecided", false, "default", "en", null],
  ])("%s", async (_, permitted, answer, locale, shown) => {
    switchLocale(locale);
    shell = installFakeShell({
      answer: (cmd) =>
        cmd === "notification.is_permission_granted"
          ? permitted
          : cmd === "notification.request_permission"
            ? answer
            : null,
    });
    await showNotification("Call the bank");
    const notified = sent().filter((c) => c.cmd === "notification.notify");
    expect(notified).toEqual(shown ? [{ cmd: "notification.notify", args: shown }] : []);
    expect(sent().some((c) => c.cmd === "notification.request_permission")).toBe(!permitted);
  });
});

describe("platformPorts", () => {
  const widgets = {
    syncWidgets: vi.fn(async () => undefined),
    setWidgetsClickThrough: vi.fn(async () => undefined),
  };

  it("is made of the shared clock, the shell wrappers and the widget manager", async () => {
    shell = installFakeShell({
      answer: (cmd) => (cmd === "window.exists" ? true : cmd === "idle_seconds" ? 42 : null),
    });
    const ports = platformPorts(widgets);
    expect(ports.clock).toBe(clock);
    expect(ports.fetch).toBe(fetchWithTimeouts);
    expect(ports.connectSocket).toBe(connectSocket);
    expect(ports.newKey()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(ports.newKey()).not.toBe(ports.newKey());

    await ports.tokenGet();
    await ports.tokenDelete();
    await expect(ports.idleSeconds()).resolves.toBe(42);
    await ports.showAlert();
    await ports.hideAlert();
    await ports.openMain();
    expect(sent()).toEqual([
      { cmd: "token_get", args: {} },
      { cmd: "token_delete", args: {} },
      { cmd: "idle_seconds", args: {} },
      { cmd: "open_window", args: { label: "alert" } },
      { cmd: "window.exists", args: { label: "alert" } },
      { cmd: "window.hide", args: { label: "alert" } },
      { cmd: "open_window", args: { label: "main" } },
    ]);

    await ports.setClickThrough(true);
    await ports.syncWidgets({ nownext: "config" });
    expect(widgets.setWidgetsClickThrough).toHaveBeenCalledWith(true);
    expect(widgets.syncWidgets).toHaveBeenCalledWith({ nownext: "config" });
  });

  it("gives each record its own store over the shared storage", () => {
    const a = platformPorts(widgets);
    const b = platformPorts(widgets);
    expect(a.kv).not.toBe(b.kv);
    a.kv.set("locale", "en");
    expect(b.kv.get("locale")).toBe("en");
    a.kv.remove("locale");
  });

  it("idleSeconds turns any failure into null", async () => {
    shell = installFakeShell({ answer: refuse("no X screen saver extension") });
    await expect(platformPorts(widgets).idleSeconds()).resolves.toBeNull();
  });

  it("notify returns at once and swallows every failure", async () => {
    shell = installFakeShell({ answer: refuse("no notification daemon") });
    const unhandled = vi.fn();
    window.addEventListener("unhandledrejection", unhandled);
    process.on("unhandledRejection", unhandled);
    expect(platformPorts(widgets).notify("Call the bank")).toBeUndefined();
    await new Promise((r) => setTimeout(r, 10));
    process.off("unhandledRejection", unhandled);
    window.removeEventListener("unhandledrejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
    expect(sent()[0]!.cmd).toBe("notification.is_permission_granted");
  });
});
