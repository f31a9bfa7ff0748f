// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { RpcError } from "../../shared/hub-rpc";
import type { HubClient, HubState } from "../../shared/hub-rpc";
import { type FakeHubClient, fakeHubClient } from "../../testing/command";
import { en } from "../../shared/strings/en";
import { he } from "../../shared/strings/he";
import { switchLocale } from "../../shared/strings";
import { CAPTURE_HIDE_DELAY_MS, CaptureApp } from "./CaptureApp";

let shell: FakeShell;
let hub: FakeHubClient;
beforeAll(() => {
  shell = installFakeShell({ label: "capture", answer: () => null });
});
afterAll(() => shell.uninstall());
beforeEach(() => {
  hub = fakeHubClient({ locale: "en", appearance: { theme: "dark", motion: "system" } });
  shell.calls.length = 0;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  Reflect.deleteProperty(globalThis, "jest");
  switchLocale("he");
});

const hides = () => shell.calls.filter((c) => c.cmd === "window.hide" && c.args.label === "capture").length;
const field = () => screen.getByRole<HTMLInputElement>("textbox", { name: en.commandPlaceholder });
/** Lets the fake hub's answers and the updates after them run, without moving the clock. */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 20; i++) await Promise.resolve();
  });
const opened = () =>
  act(() => shell.deliver({ kind: "event", event: "window:opened", payload: null, target: "capture" }));

/** The page, settled in English; `clock` then puts the hide timer on a fake clock. */
async function start({ clock = false } = {}) {
  render(<CaptureApp hub={hub as unknown as HubClient<HubState>} />);
  await vi.waitFor(() => expect(document.documentElement.lang).toBe("en"));
  await vi.waitFor(() => expect(shell.subscribed.has("window:opened")).toBe(true));
  if (!clock) return userEvent.setup();
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  // Testing Library settles its async work with a zero timeout, which it advances only
  // under a fake clock it recognises by this global.
  Object.assign(globalThis, { jest: { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) } });
  return userEvent.setup({ delay: null });
}

describe("CaptureApp", () => {
  it("follows the hub's locale and appearance, and the field has the focus at once", async () => {
    hub = fakeHubClient({ locale: "he", appearance: { theme: "dark", motion: "system" } });
    render(<CaptureApp hub={hub as unknown as HubClient<HubState>} />);
    const hebrew = await screen.findByRole("textbox", { name: he.commandPlaceholder });
    expect(document.documentElement.dir).toBe("rtl");
    expect(document.documentElement.dataset.theme).toBe("dark");
    expect(document.activeElement).toBe(hebrew);
  });

  it("a capture hides the window 1500 ms later", async () => {
    hub.capture.mockResolvedValue({ status: "queued" });
    const user = await start({ clock: true });
    await user.type(field(), "call Dana{Enter}");
    await settle();
    expect(screen.getByText(en.captureQueued)).toBeTruthy();
    act(() => vi.advanceTimersByTime(CAPTURE_HIDE_DELAY_MS - 1));
    expect(hides()).toBe(0);
    act(() => vi.advanceTimersByTime(1));
    expect(hides()).toBe(1);
  });

  it.each([
    ["typing", async (user: ReturnType<typeof userEvent.setup>) => user.type(field(), "next")],
    ["showing the window again", async () => opened()],
  ])("%s stops the pending hide", async (_name, act_) => {
    hub.capture.mockResolvedValue({ status: "sent", reply: "" });
    const user = await start({ clock: true });
    await user.type(field(), "call Dana{Enter}");
    await settle();
    expect(field().disabled).toBe(false);
    await act_(user);
    act(() => vi.advanceTimersByTime(CAPTURE_HIDE_DELAY_MS * 2));
    expect(hides()).toBe(0);
  });

  it("any other command hides the window at once", async () => {
    const user = await start();
    await user.type(field(), "/notes{Enter}");
    await vi.waitFor(() => expect(hides()).toBe(1));
    expect(hub.openMain).toHaveBeenCalledWith({ view: "notes" });
  });

  it("a failure keeps the window open with the text and the failure", async () => {
    hub.capture.mockRejectedValue(new RpcError("error"));
    const user = await start({ clock: true });
    await user.type(field(), "call Dana{Enter}");
    await settle();
    expect(screen.getByText(en.actionFailed)).toBeTruthy();
    act(() => vi.advanceTimersByTime(CAPTURE_HIDE_DELAY_MS * 2));
    expect(hides()).toBe(0);
    expect(field().value).toBe("call Dana");
  });

  it("Escape hides the window without sending", async () => {
    const user = await start();
    await user.type(field(), "half a thought{Escape}");
    await vi.waitFor(() => expect(hides()).toBe(1));
    expect(hub.capture).not.toHaveBeenCalled();
  });

  it("window:opened focuses the field and selects what was left in it", async () => {
    const user = await start();
    await user.type(field(), "left over");
    field().blur();
    opened();
    expect(document.activeElement).toBe(field());
    expect([field().selectionStart, field().selectionEnd]).toEqual([0, "left over".length]);
  });
});
