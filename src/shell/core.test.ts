// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { currentLabel, invoke, registerCallback, unregisterCallback } from "./core";
import { type FakeShell, installFakeShell } from "../testing/fake-shell";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
});

describe("invoke", () => {
  it("posts the key, the command and its arguments as JSON, and resolves with the answer", async () => {
    shell = installFakeShell({ key: "k-123", answer: (cmd, args) => ({ cmd, args }) });
    await expect(invoke("open_window", { label: "capture", skipped: undefined })).resolves.toEqual({
      cmd: "open_window",
      args: { label: "capture" },
    });
    await invoke("quit");
    expect(shell.calls).toEqual([
      { key: "k-123", cmd: "open_window", args: { label: "capture" } },
      { key: "k-123", cmd: "quit", args: {} },
    ]);
  });

  it.each([
    ["an Error", () => Promise.reject(new Error("no token stored")), "no token stored"],
    ["a bare text", () => Promise.reject("command nope not found"), "command nope not found"],
  ])("rejects with an Error carrying the shell's text when the shell answers %s", async (_, fail, text) => {
    shell = installFakeShell();
    window.webkit!.messageHandlers.korvane!.postMessage = fail;
    const error = await invoke("token_get").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe(text);
  });

  it("refuses arguments that are not a JSON object without calling the shell", async () => {
    shell = installFakeShell();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await expect(invoke("http.fetch", cyclic)).rejects.toThrow(/http\.fetch: arguments are not JSON/);
    await expect(invoke("http.fetch", { toJSON: () => [1] })).rejects.toThrow(/must be a JSON object/);
    expect(shell.calls).toEqual([]);
  });

  it("fails clearly outside the shell", async () => {
    await expect(invoke("quit")).rejects.toThrow(/not running inside Korvane/);
    expect(() => currentLabel()).toThrow(/not running inside Korvane/);
  });
});

describe("currentLabel", () => {
  it("is the label the shell gave the page", () => {
    shell = installFakeShell({ label: "widget-today" });
    expect(currentLabel()).toBe("widget-today");
  });
});

describe("callbacks", () => {
  it("routes callback messages by id until the callback is unregistered", () => {
    shell = installFakeShell();
    const socket = vi.fn();
    const menu = vi.fn();
    const socketId = registerCallback(socket);
    const menuId = registerCallback(menu);
    expect(socketId).not.toBe(menuId);
    expect(socketId).toBeGreaterThan(0);

    shell.deliver({ kind: "callback", id: socketId, payload: { type: "Text", data: "hi" } });
    shell.deliver({ kind: "callback", id: 424242, payload: "nobody" });
    unregisterCallback(socketId);
    shell.deliver({ kind: "callback", id: socketId, payload: "late" });
    shell.deliver({ kind: "callback", id: menuId, payload: "open" });

    expect(socket.mock.calls).toEqual([[{ type: "Text", data: "hi" }]]);
    expect(menu.mock.calls).toEqual([["open"]]);
  });

  it("drops malformed messages and survives a failing callback", () => {
    shell = installFakeShell();
    const report = vi.fn();
    vi.stubGlobal("reportError", report);
    const fine = vi.fn();
    const broken = registerCallback(() => {
      throw new Error("broken");
    });
    const ok = registerCallback(fine);
    for (const junk of [null, "x", { kind: "callback", id: "1" }, { kind: "other" }]) {
      window.dispatchEvent(new CustomEvent("korvane:message", { detail: junk }));
    }
    shell.deliver({ kind: "callback", id: broken, payload: 1 });
    shell.deliver({ kind: "callback", id: ok, payload: 2 });
    expect(report).toHaveBeenCalledOnce();
    expect(fine.mock.calls).toEqual([[2]]);
    vi.unstubAllGlobals();
  });
});
