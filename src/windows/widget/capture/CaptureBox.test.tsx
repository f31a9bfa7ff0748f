// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { type CaptureOutcome, RpcError } from "../../../shared/hub-rpc";
import { deferred } from "../../../testing/hub-rpc";
import { memoryKv } from "../../../testing/hub/fakes";
import { switchLocale } from "../../../shared/strings";
import { CaptureBox } from "./CaptureBox";
import { BrainDumpWidget, CaptureWidget } from "./CaptureWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const sent = (reply: string): CaptureOutcome => ({ status: "sent", reply });

function setup(multiline: boolean, capture = vi.fn(async (_: string) => sent("Saved as a task"))) {
  render(<CaptureBox multiline={multiline} placeholder="Write" capture={capture} />);
  return { capture, field: screen.getByRole("textbox", { name: "Write" }) as HTMLInputElement };
}

describe("sending", () => {
  it("a line goes on Enter, trimmed; the field empties and the reply shows", async () => {
    const { capture, field } = setup(false);
    expect((screen.getByRole("button", { name: "Dump it" }) as HTMLButtonElement).disabled).toBe(true);
    await userEvent.type(field, "  call mum  {Enter}");
    expect(capture).toHaveBeenCalledWith("call mum");
    expect(field.value).toBe("");
    expect(screen.getByRole("status").textContent).toBe("Saved as a task");
  });

  it("a text area adds a line on Enter and sends on Ctrl+Enter or Command+Enter", async () => {
    const { capture, field } = setup(true);
    await userEvent.type(field, "one{Enter}two");
    expect(capture).not.toHaveBeenCalled();
    expect(field.value).toBe("one\ntwo");
    await userEvent.keyboard("{Control>}{Enter}{/Control}");
    expect(capture).toHaveBeenLastCalledWith("one\ntwo");
    await userEvent.type(field, "three");
    await userEvent.keyboard("{Meta>}{Enter}{/Meta}");
    expect(capture).toHaveBeenLastCalledWith("three");
  });

  it.each([
    ["queued", { status: "queued" } as const, "Saved; it’ll be sent when the connection is back"],
    ["sent with an empty reply", sent(""), null],
  ])("%s", async (_, outcome, status) => {
    const { field } = setup(
      false,
      vi.fn(async () => outcome),
    );
    await userEvent.type(field, "milk{Enter}");
    expect(screen.getByRole("status").textContent || null).toBe(status);
  });

  it.each([
    ["an unreachable hub", new RpcError("network"), "Not saved: there was no connection to the server"],
    ["a capture the hub could not take", new RpcError("error"), "That didn’t work"],
  ])("%s keeps the text and says why, when that is known", async (_, err, status) => {
    const { field } = setup(
      false,
      vi.fn(async () => Promise.reject(err)),
    );
    await userEvent.type(field, "milk{Enter}");
    expect(field.value).toBe("milk");
    expect(screen.getByRole("status").textContent).toBe(status);
  });

  it("one capture at a time: Enter or a press while it is under way sends nothing more", async () => {
    const reply = deferred<CaptureOutcome>();
    const { capture, field } = setup(
      false,
      vi.fn(() => reply.promise),
    );
    await userEvent.type(field, "milk{Enter}");
    expect(screen.getByRole("status").textContent).toBe("Saving…");
    await userEvent.type(field, "{Enter}");
    await userEvent.click(screen.getByRole("button", { name: "Dump it" }));
    expect(capture).toHaveBeenCalledTimes(1);
    await act(async () => reply.resolve(sent("ok")));
    expect(field.value).toBe("");
  });
});

describe("the two capture widgets by size", () => {
  const capture = vi.fn(async () => sent(""));
  it.each([
    ["capture", "compact", CaptureWidget, "input", false],
    ["capture", "medium", CaptureWidget, "input", true],
    ["capture", "expanded", CaptureWidget, "textarea", true],
    ["braindump", "compact", BrainDumpWidget, "textarea", false],
    ["braindump", "medium", BrainDumpWidget, "textarea", true],
  ] as const)("%s %s", (_, size, Widget, tag, hint) => {
    const { container } = render(<Widget size={size} hub={{ capture }} kv={memoryKv()} />);
    expect(screen.getByRole("textbox").tagName.toLowerCase()).toBe(tag);
    expect(container.querySelector(".widget-hint") !== null).toBe(hint);
  });
});

describe("what is typed", () => {
  it("while a capture is under way stays: the reply takes out only what was sent", async () => {
    const reply = deferred<CaptureOutcome>();
    const { capture, field } = setup(
      true,
      vi.fn(() => reply.promise),
    );
    await userEvent.type(field, "buy milk");
    await userEvent.keyboard("{Control>}{Enter}{/Control}");
    await userEvent.type(field, "{Enter}call the clinic");
    await act(async () => reply.resolve(sent("Saved as a task")));
    expect(capture).toHaveBeenCalledWith("buy milk");
    expect(field.value).toBe("call the clinic");
  });

  it("is kept for the signed-in account until it is captured, across a new start of the box", async () => {
    const kv = memoryKv({ deviceId: "device-A" });
    const at = { key: "captureWidgetDraft", place: "capture" };
    const box = () => (
      <CaptureBox multiline={false} placeholder="Write" capture={async () => sent("")} keep={{ kv, at }} />
    );
    const first = render(box());
    await userEvent.type(screen.getByRole("textbox", { name: "Write" }), "call the clinic");
    first.unmount();
    const again = render(box());
    const field = screen.getByRole("textbox", { name: "Write" }) as HTMLInputElement;
    expect(field.value).toBe("call the clinic");
    await userEvent.type(field, "{Enter}");
    again.unmount();
    render(box());
    expect((screen.getByRole("textbox", { name: "Write" }) as HTMLInputElement).value).toBe("");
    expect(kv.get("captureWidgetDraft")).toBeNull();
  });
});
