import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { RpcError } from "../hub-rpc";
import { switchLocale } from "../strings";
import { en } from "../strings/en";
import type { ParsedCommand } from "./parse";
import { runCommand } from "./run";
import { type FakeHubClient, fakeHubClient } from "../../testing/command";

let hub: FakeHubClient;
beforeEach(() => {
  switchLocale("en");
  hub = fakeHubClient();
  hub.capture.mockResolvedValue({ status: "sent", reply: "Noted" });
});
afterEach(() => switchLocale("he"));

/** The hub calls a run made, by operation, in order. */
const callsOf = (client: FakeHubClient) =>
  (["nowAction", "openMain", "capture"] as const).flatMap((name) =>
    client[name].mock.calls.map((args) => [name, ...args]),
  );

describe("runCommand", () => {
  it.each<[ParsedCommand, unknown[][], string]>([
    [
      { kind: "focus", minutes: 25 },
      [["nowAction", { action: "start_focus", minutes: 25 }]],
      en.cmdFocusStarted,
    ],
    [{ kind: "focus", minutes: null }, [["nowAction", { action: "start_focus" }]], en.cmdFocusStarted],
    [{ kind: "stopFocus" }, [["nowAction", { action: "stop_focus" }]], en.cmdFocusStopped],
    [{ kind: "plan" }, [["openMain", { view: "today", plan: true }]], ""],
    [{ kind: "open", view: "notes" }, [["openMain", { view: "notes" }]], ""],
    [{ kind: "ask", text: "what now?" }, [["openMain", { view: "coach", ask: "what now?" }]], ""],
    [{ kind: "capture", text: "milk" }, [["capture", "milk"]], "Noted"],
  ])("%j", async (command, calls, status) => {
    expect((await runCommand(hub, command))?.() ?? "").toBe(status);
    expect(callsOf(hub)).toEqual(calls);
  });

  it("a queued capture says it will be sent later", async () => {
    hub.capture.mockResolvedValueOnce({ status: "queued" });
    expect((await runCommand(hub, { kind: "capture", text: "milk" }))?.()).toBe(en.captureQueued);
  });

  it.each(["not_found", "conflict"] as const)(
    "a focus refused with %s opens the focus view",
    async (code) => {
      hub.nowAction.mockRejectedValueOnce(new RpcError(code));
      expect((await runCommand(hub, { kind: "focus", minutes: 10 }))?.()).toBe(en.cmdFocusChoose);
      expect(hub.openMain).toHaveBeenCalledWith({ view: "focus" });
    },
  );

  it.each<[ParsedCommand, "nowAction" | "openMain" | "capture"]>([
    [{ kind: "focus", minutes: 10 }, "nowAction"],
    [{ kind: "stopFocus" }, "nowAction"],
    [{ kind: "open", view: "home" }, "openMain"],
    [{ kind: "capture", text: "milk" }, "capture"],
  ])("any other failure fails the run: %j", async (command, operation) => {
    hub[operation].mockRejectedValueOnce(new RpcError("network"));
    await expect(runCommand(hub, command)).rejects.toEqual(new RpcError("network"));
    expect(hub.openMain).toHaveBeenCalledTimes(operation === "openMain" ? 1 : 0);
  });
});
