// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { RpcError } from "../../shared/hub-rpc";
import type { HubClient, HubState } from "../../shared/hub-rpc";
import { deferred } from "../../testing/hub-rpc";
import type { LiveAlert } from "../../shared/live-state";
import { type FakeHubClient, fakeHubClient } from "../../testing/command";
import { en } from "../../shared/strings/en";
import { he } from "../../shared/strings/he";
import { switchLocale } from "../../shared/strings";
import { AlertApp } from "./AlertApp";

let shell: FakeShell;
let hub: FakeHubClient;
beforeAll(() => {
  shell = installFakeShell({ label: "alert" });
});
afterAll(() => shell.uninstall());
beforeEach(() => {
  hub = fakeHubClient(null);
});
afterEach(() => {
  cleanup();
  switchLocale("he");
  document.documentElement.removeAttribute("data-theme");
});

const alert = (reminderId: string, message: string, actions: LiveAlert["actions"]): LiveAlert => ({
  reminderId,
  message,
  level: "critical",
  step: 1,
  actions,
});

/** The part of the hub state the alert page reads. */
const stateWith = (live: LiveAlert | null, more: Record<string, unknown> = {}) => ({
  locale: "en",
  appearance: { theme: "dark", motion: "system" },
  live: { alert: live },
  ...more,
});

const broadcast = (state: unknown) =>
  act(() => shell.deliver({ kind: "event", event: "hub:state", payload: state, target: null }));

async function start(state: unknown) {
  hub.getState.mockResolvedValue(state);
  render(<AlertApp hub={hub as unknown as HubClient<HubState>} />);
  await act(async () => {});
  return userEvent.setup();
}

describe("AlertApp", () => {
  it("shows an empty alert area until there is an alert", async () => {
    await start(stateWith(null));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("shows the message and one button per answer, the first primary, with the hub's snooze minutes", async () => {
    await start(stateWith(alert("r1", "Leave for the dentist", ["done", "snooze"]), { snoozeShortMin: 10 }));
    const dialog = await screen.findByRole("alertdialog", { name: "Leave for the dentist" });
    const buttons = screen.getAllByRole("button");
    expect(buttons.map((b) => b.textContent)).toEqual(["✅ Done", "⏰ 10 min"]);
    expect(buttons.map((b) => b.className)).toEqual(["primary", ""]);
    expect(dialog).toBeTruthy();
    // The alert keeps to the system's light or dark setting.
    expect(document.documentElement.hasAttribute("data-theme")).toBe(false);
  });

  it("reads the snooze with 15 minutes when the hub does not say", async () => {
    await start(stateWith(alert("r1", "Pills", ["snooze", "on_my_way", "cancel"])));
    expect((await screen.findAllByRole("button")).map((b) => b.textContent)).toEqual([
      "⏰ 15 min",
      "🚶 On my way",
      "Cancel",
    ]);
  });

  it("an answer disables every button while it runs; a failure shows under them and keeps the alert", async () => {
    const user = await start(stateWith(alert("r1", "Pills", ["done", "snooze"])));
    const answer = deferred();
    hub.ack.mockReturnValueOnce(answer.promise);
    await user.click(await screen.findByRole("button", { name: "✅ Done" }));
    expect(hub.ack).toHaveBeenCalledWith("r1", "done");
    expect(screen.getAllByRole("button").every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    await act(async () => answer.reject(new RpcError("network")));
    expect(screen.getByRole("alert").textContent).toBe(en.notSaved.offline);
    expect(screen.getAllByRole("button").every((b) => !(b as HTMLButtonElement).disabled)).toBe(true);

    // The next click clears the failure while it runs.
    hub.ack.mockReturnValueOnce(new Promise(() => undefined));
    await user.click(screen.getByRole("button", { name: "⏰ 15 min" }));
    expect(hub.ack).toHaveBeenLastCalledWith("r1", "snooze");
    expect(screen.getByRole("alert").textContent).toBe("");
  });

  it("a new alert starts without the old one's failure or busy state", async () => {
    const user = await start(stateWith(alert("r1", "Pills", ["done", "snooze"])));
    hub.ack.mockRejectedValueOnce(new RpcError("network"));
    await user.click(await screen.findByRole("button", { name: "✅ Done" }));
    expect(screen.getByRole("alert").textContent).not.toBe("");

    broadcast(stateWith(alert("r2", "Call the bank", ["done", "snooze"])));
    expect(screen.getByRole("alertdialog", { name: "Call the bank" })).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("");

    // An answer still under way for the old alert does not lock the new one.
    const late = deferred();
    hub.ack.mockReturnValueOnce(late.promise);
    await user.click(screen.getByRole("button", { name: "✅ Done" }));
    broadcast(stateWith(alert("r3", "Water the plants", ["done"])));
    expect((screen.getByRole("button", { name: "✅ Done" }) as HTMLButtonElement).disabled).toBe(false);
    await act(async () => late.reject(new RpcError("network")));
    expect(screen.getByRole("alert").textContent).toBe("");
  });

  it("a failure shown follows a change of language", async () => {
    const user = await start(stateWith(alert("r1", "Pills", ["done"])));
    hub.ack.mockRejectedValueOnce(new RpcError("network"));
    await user.click(await screen.findByRole("button", { name: "✅ Done" }));
    expect(screen.getByRole("alert").textContent).toBe(en.notSaved.offline);
    broadcast(stateWith(alert("r1", "Pills", ["done"]), { locale: "he" }));
    expect(screen.getByRole("alert").textContent).toBe(he.notSaved.offline);
  });

  it("a cleared alert leaves the area empty", async () => {
    await start(stateWith(alert("r1", "Pills", ["done"])));
    await screen.findByRole("alertdialog");
    broadcast(stateWith(null));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});
