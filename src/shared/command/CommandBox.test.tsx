// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RpcError } from "../hub-rpc";
import { deferred } from "../../testing/hub-rpc";
import { en } from "../strings/en";
import { he } from "../strings/he";
import { switchLocale } from "../strings";
import { CommandBox } from "./CommandBox";
import { type FakeHubClient, fakeHubClient } from "../../testing/command";

let hub: FakeHubClient;
beforeEach(() => {
  switchLocale("en");
  hub = fakeHubClient();
});
afterEach(() => {
  cleanup();
  switchLocale("he");
});

const field = () => screen.getByRole<HTMLInputElement>("textbox", { name: en.commandPlaceholder });
const hint = () => field().getAttribute("aria-describedby") ?? "";
const hintText = () => document.getElementById(hint())?.textContent;

function renderBox(props: Partial<Parameters<typeof CommandBox>[0]> = {}) {
  const onDone = vi.fn();
  const onEscape = vi.fn();
  render(<CommandBox hub={hub} onDone={onDone} onEscape={onEscape} className="capture" {...props} />);
  return { onDone, onEscape, user: userEvent.setup() };
}

describe("CommandBox", () => {
  it("shows the examples, then what Enter will do, as the user types", async () => {
    const { user } = renderBox();
    expect(field().closest(".command")).toHaveProperty("className", "command capture");
    expect(hintText()).toBe(en.commandExamples);
    await user.type(field(), "focus 25");
    expect(hintText()).toBe("↵ Start a 25-minute focus");
    await user.clear(field());
    await user.type(field(), "   ");
    expect(hintText()).toBe(en.commandExamples);
  });

  it("Enter on a blank line asks for something and sends nothing", async () => {
    const { user, onDone } = renderBox();
    await user.type(field(), "  {Enter}");
    expect(hintText()).toBe(en.captureEmpty);
    expect(hub.capture).not.toHaveBeenCalled();
    expect(onDone).not.toHaveBeenCalled();
  });

  it("is busy while the run goes on, then clears the line and shows the server's reply", async () => {
    const reply = deferred<unknown>();
    hub.capture.mockReturnValueOnce(reply.promise);
    const { user, onDone } = renderBox();
    await user.type(field(), "call Dana{Enter}");
    expect(hub.capture).toHaveBeenCalledWith("call Dana");
    expect(field().disabled).toBe(true);
    expect(hintText()).toBe(en.captureSending);
    await user.keyboard("{Enter}");
    expect(hub.capture).toHaveBeenCalledTimes(1);

    await act(async () => reply.resolve({ status: "sent", reply: "Saved as a task for tomorrow" }));
    expect(field().disabled).toBe(false);
    expect(field().value).toBe("");
    expect(hintText()).toBe("Saved as a task for tomorrow");
    expect(onDone).toHaveBeenCalledWith({ kind: "capture", text: "call Dana" });
    // The field was disabled during the run; the focus is back in it.
    expect(document.activeElement).toBe(field());
    // Typing clears the status.
    await user.type(field(), "p");
    expect(hintText()).toBe("↵ Save it (the assistant sorts it)");
  });

  it.each<[string, unknown, string | null, string]>([
    ["sent with a reply", { status: "sent", reply: "Got it" }, "Got it", ""],
    ["sent with an empty reply", { status: "sent", reply: "" }, null, ""],
    ["queued", { status: "queued" }, en.captureQueued, ""],
    ["an outcome of no known kind", { status: "error" }, en.actionFailed, "buy milk"],
  ])("a capture %s", async (_name, outcome, status, left) => {
    hub.capture.mockResolvedValueOnce(outcome);
    const { user, onDone } = renderBox();
    await user.type(field(), "buy milk{Enter}");
    expect(hintText()).toBe(status ?? en.commandExamples);
    expect(field().value).toBe(left);
    expect(onDone).toHaveBeenCalledTimes(left === "" ? 1 : 0);
  });

  it("a capture the hub fails keeps the text with the failure shown, and no retry follows", async () => {
    hub.capture.mockRejectedValueOnce(new RpcError("error"));
    const { user, onDone } = renderBox();
    await user.type(field(), "buy milk{Enter}");
    expect(hintText()).toBe(en.actionFailed);
    expect(field().value).toBe("buy milk");
    expect(document.activeElement).toBe(field());
    expect(onDone).not.toHaveBeenCalled();
    expect(hub.capture).toHaveBeenCalledTimes(1);

    hub.capture.mockResolvedValueOnce({ status: "queued" });
    await user.keyboard("{Enter}");
    expect(hub.capture).toHaveBeenCalledTimes(2);
    expect(field().value).toBe("");
  });

  it.each<[string, string, "capture" | "nowAction" | "openMain", RpcError, string]>([
    ["a capture the hub did not answer", "buy milk", "capture", new RpcError("network"), en.notSaved.offline],
    ["a focus refused", "focus 25", "nowAction", new RpcError("unauthorized"), en.notSaved.refused],
    ["a stop that failed on the server", "stop focus", "nowAction", new RpcError("error"), en.actionFailed],
    // Opening a view saves nothing: it only did not work.
    ["a view that did not open", "/notes", "openMain", new RpcError("network"), en.actionFailed],
  ])("%s says why, when that is known", async (_, line, operation, err, status) => {
    hub[operation].mockRejectedValueOnce(err);
    const { user } = renderBox();
    await user.type(field(), `${line}{Enter}`);
    expect(hintText()).toBe(status);
    expect(field().value).toBe(line);
  });

  it.each<[string, () => void, (d: typeof en) => string]>([
    [
      "a queued capture",
      () => hub.capture.mockResolvedValueOnce({ status: "queued" }),
      (d) => d.captureQueued,
    ],
    [
      "a failure",
      () => hub.capture.mockRejectedValueOnce(new RpcError("network")),
      (d) => d.notSaved.offline,
    ],
  ])("the status of %s follows a change of language", async (_, outcome, text) => {
    outcome();
    const user = userEvent.setup();
    const view = render(<CommandBox hub={hub} />);
    await user.type(field(), "buy milk{Enter}");
    expect(hintText()).toBe(text(en));
    const line = document.getElementById(hint());
    switchLocale("he");
    view.rerender(<CommandBox hub={hub} />);
    expect(line?.textContent).toBe(text(he));
  });

  it("a focus with nothing to focus on opens the focus view instead", async () => {
    hub.nowAction.mockRejectedValueOnce(new RpcError("not_found"));
    const { user, onDone } = renderBox();
    await user.type(field(), "focus{Enter}");
    expect(hub.nowAction).toHaveBeenCalledWith({ action: "start_focus" });
    expect(hub.openMain).toHaveBeenCalledWith({ view: "focus" });
    expect(hintText()).toBe(en.cmdFocusChoose);
    expect(onDone).toHaveBeenCalledWith({ kind: "focus", minutes: null });
  });

  it("Escape anywhere inside the box calls onEscape", async () => {
    const { user, onEscape } = renderBox();
    await user.type(field(), "half a thought{Escape}");
    expect(onEscape).toHaveBeenCalledTimes(1);
    expect(field().value).toBe("half a thought");
  });

  it("the page's handle focuses the field", () => {
    const inputRef = { current: null as HTMLInputElement | null };
    renderBox({ inputRef });
    act(() => inputRef.current?.focus());
    expect(document.activeElement).toBe(field());
  });
});
