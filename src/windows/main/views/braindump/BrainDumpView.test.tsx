// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../../shared/api";
import { type CaptureOutcome, RpcError } from "../../../../shared/hub-rpc";
import type { CaptureResult } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { ActionProvider, type MainHub } from "../../context";
import { BrainDumpView } from "./BrainDumpView";
import { createKvStore } from "../../../../shared/platform/kv-store";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(cleanup);

const sorted: CaptureResult = {
  captureId: "C1",
  status: "processed",
  created: [
    { type: "task", id: "T1", title: "Maybe learn piano" },
    { type: "task", id: "T2", title: "Call the bank" },
    { type: "event", id: "E1", title: "Dentist" },
    { type: "reminder", id: "R1", title: "Pills" },
  ],
  reply: "Sorted 4",
  groupId: "G1",
};

function fakeServer(capture: () => Promise<CaptureResult> = async () => sorted) {
  return {
    capture: vi.fn((_text: string, _key: string) => capture()),
    allTasks: vi.fn(async (_status: string) => [{ id: "T1" }]),
    updateTask: vi.fn(async (_id: string, _patch: unknown) => ({})),
    taskToNote: vi.fn(async (_id: string) => ({})),
    deleteTask: vi.fn(async (_id: string) => undefined),
    deleteNote: vi.fn(async (_id: string) => undefined),
    ack: vi.fn(async (_id: string, _body: unknown) => ({})),
    undoGroup: vi.fn(async (_groupId: string) => ({ undone: true, reverted: [] })),
  };
}

function show(api: ReturnType<typeof fakeServer>, hubCapture?: () => Promise<CaptureOutcome>) {
  const hub = { capture: vi.fn((_text: string, _key?: string) => (hubCapture ?? (async () => queued))()) };
  render(
    <ActionProvider api={api as unknown as ApiClient} snoozeShortMin={15} onChanged={() => undefined}>
      <BrainDumpView api={api as unknown as ApiClient} hub={hub as unknown as MainHub} kv={createKvStore()} />
    </ActionProvider>,
  );
  return { hub, field: screen.getByRole("textbox", { name: "Brain Dump" }) as HTMLTextAreaElement };
}

const queued: CaptureOutcome = { status: "queued" };
const bar = () => document.querySelector(".undo-bar")?.textContent ?? null;
const group = (name: string) => screen.getByRole("list", { name: new RegExp(name) });
const row = (title: string) => screen.getByText(title).closest("li") as HTMLElement;

async function dump(text = "learn piano\ncall the bank") {
  const user = userEvent.setup();
  const parts = show(fakeServer());
  await user.type(parts.field, text);
  return { user, ...parts };
}

describe("sending", () => {
  it("Ctrl+Enter sends the trimmed text once, reads Sorting… meanwhile, then clears the field", async () => {
    const user = userEvent.setup();
    let finish: (r: CaptureResult) => void = () => undefined;
    const api = fakeServer(() => new Promise((resolve) => (finish = resolve)));
    const { field } = show(api);
    const send = screen.getByRole("button", { name: "Dump it" }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);
    await user.type(field, "  call the bank  ");
    await user.keyboard("{Control>}{Enter}{/Control}");
    expect((screen.getByRole("button", { name: "Sorting…" }) as HTMLButtonElement).disabled).toBe(true);
    await user.keyboard("{Control>}{Enter}{/Control}");
    expect(api.capture).toHaveBeenCalledTimes(1);
    expect(api.capture.mock.calls[0]![0]).toBe("call the bank");
    await act(async () => finish(sorted));
    expect(field.value).toBe("");
    expect(screen.getByRole("heading", { name: "Here’s how I sorted it" })).toBeTruthy();
  });

  it("text typed while the dump is being sorted stays in the field; what was sent goes", async () => {
    const user = userEvent.setup();
    let finish: (r: CaptureResult) => void = () => undefined;
    const { field } = show(fakeServer(() => new Promise((resolve) => (finish = resolve))));
    await user.type(field, "call the bank");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await user.type(field, "{Enter}and the plumber");
    await act(async () => finish(sorted));
    expect(field.value).toBe("and the plumber");
    expect(screen.getByRole("heading", { name: "Here’s how I sorted it" })).toBeTruthy();
  });

  it("a text left unsent (another view, a restart) comes back; sending it drops it", async () => {
    const user = userEvent.setup();
    const api = fakeServer();
    await user.type(show(api).field, "call the bank");
    cleanup();
    const { field } = show(api);
    expect(field.value).toBe("call the bank");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await waitFor(() => expect(field.value).toBe(""));
    cleanup();
    expect(show(api).field.value).toBe("");
  });

  it.each<[string, () => Promise<CaptureResult>, () => Promise<CaptureOutcome>, string, string, boolean]>([
    [
      "queued by the hub",
      () => Promise.reject(new NetworkError("down")),
      async () => queued,
      "Saved; it’ll be sent when the connection is back",
      "",
      true,
    ],
    [
      "sent by the hub",
      () => Promise.reject(new NetworkError("down")),
      async () => ({ status: "sent", reply: "Got it" }),
      "Got it",
      "",
      true,
    ],
    [
      "taken by nobody",
      () => Promise.reject(new NetworkError("down")),
      () => Promise.reject(new Error("hub gone")),
      "That didn’t work",
      "call mum",
      true,
    ],
    [
      "taken by nobody, the hub not answering",
      () => Promise.reject(new NetworkError("down")),
      () => Promise.reject(new RpcError("network")),
      "Not saved: there was no connection to the server",
      "call mum",
      true,
    ],
    [
      "refused by the server",
      () => Promise.reject(new ApiError(422, "validation", "too long")),
      async () => queued,
      "Not saved: the server refused this change",
      "call mum",
      false,
    ],
  ])(
    "%s: the notice, the field, and the same key to the hub",
    async (_n, capture, hubCapture, notice, left, toHub) => {
      const user = userEvent.setup();
      const api = fakeServer(capture);
      const { field, hub } = show(api, hubCapture);
      await user.type(field, "call mum");
      await user.click(screen.getByRole("button", { name: "Dump it" }));
      await waitFor(() => expect(bar()).toBe(notice));
      expect(field.value).toBe(left);
      expect(screen.queryByRole("heading", { name: "Here’s how I sorted it" })).toBeNull();
      if (toHub) expect(hub.capture).toHaveBeenCalledWith("call mum", api.capture.mock.calls[0]![1]);
      else expect(hub.capture).not.toHaveBeenCalled();
    },
  );
});

describe("the review", () => {
  it("sorts into groups: an inbox task under Maybe / Later, a calendar entry without buttons", async () => {
    const { user } = await dump();
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await screen.findByRole("heading", { name: "Here’s how I sorted it" });
    const names = (title: string) =>
      within(row(title))
        .queryAllByRole("button")
        .map((b) => b.textContent);
    expect(within(group("Tasks")).getByText("Call the bank")).toBeTruthy();
    expect(within(group("Maybe / Later")).getByText("Maybe learn piano")).toBeTruthy();
    expect(names("Call the bank")).toEqual(["Later", "To a note", "Remove"]);
    expect(names("Maybe learn piano")).toEqual(["Make it a task", "To a note", "Remove"]);
    expect(names("Dentist")).toEqual([]);
    expect(names("Pills")).toEqual(["Remove"]);
  });

  it("a move changes the group; a note leaves the review; remove takes the item away", async () => {
    const { user } = await dump();
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await screen.findByText("Call the bank");
    await user.click(within(row("Call the bank")).getByRole("button", { name: "Later" }));
    await waitFor(() => expect(within(group("Maybe / Later")).getByText("Call the bank")).toBeTruthy());
    await user.click(within(row("Maybe learn piano")).getByRole("button", { name: "To a note" }));
    await waitFor(() => expect(screen.queryByText("Maybe learn piano")).toBeNull());
    await user.click(within(row("Pills")).getByRole("button", { name: "Remove" }));
    await waitFor(() => expect(screen.queryByText("Pills")).toBeNull());
    expect(bar()).toBe("Done ·↩️ Undo");
  });

  it("a failed move keeps the item where it was and says so", async () => {
    const user = userEvent.setup();
    const api = fakeServer();
    api.updateTask.mockRejectedValue(new Error("offline"));
    const { field } = show(api);
    await user.type(field, "x");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await user.click(
      within(await screen.findByRole("list", { name: /Tasks/ })).getByRole("button", { name: "Later" }),
    );
    await waitFor(() => expect(bar()).toBe("That didn’t work"));
    expect(within(group("Tasks")).getByText("Call the bank")).toBeTruthy();
  });

  it.each<[string, { undone: boolean } | Error, boolean, string]>([
    ["undone", { undone: true }, false, "Done ·↩️ Undo"],
    ["the server undid nothing", { undone: false }, true, "That didn’t work"],
    ["the undo failed", new Error("offline"), true, "That didn’t work"],
  ])("undo it all, %s", async (_name, reply, stays, notice) => {
    const user = userEvent.setup();
    const api = fakeServer();
    api.undoGroup.mockImplementation(async () => {
      if (reply instanceof Error) throw reply;
      return { ...reply, reverted: [] };
    });
    const { field } = show(api);
    await user.type(field, "x");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await user.click(await screen.findByRole("button", { name: "Undo it all" }));
    await waitFor(() => expect(bar()).toBe(notice));
    expect(api.undoGroup).toHaveBeenCalledWith("G1");
    expect(screen.queryByRole("heading", { name: "Here’s how I sorted it" }) !== null).toBe(stays);
  });

  it("pending says it is saved; no group id, no undo; Looks good closes; emptied says nothing came out", async () => {
    const user = userEvent.setup();
    const pending: CaptureResult = { ...sorted, status: "pending", created: [], groupId: null };
    const { field } = show(fakeServer(async () => pending));
    await user.type(field, "x");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    expect(
      await screen.findByText("Saved. I’ll sort it when the assistant is reachable again."),
    ).toBeTruthy();
    expect(screen.queryByText("Nothing came out of it — it’s kept in the capture log.")).toBeNull();
    expect(screen.queryByRole("button", { name: "Undo it all" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Looks good" }));
    expect(screen.queryByRole("heading", { name: "Here’s how I sorted it" })).toBeNull();

    cleanup();
    const one: CaptureResult = { ...sorted, created: [{ type: "note", id: "N1", title: "An idea" }] };
    show(fakeServer(async () => one));
    await user.type(screen.getByRole("textbox", { name: "Brain Dump" }), "x");
    await user.click(screen.getByRole("button", { name: "Dump it" }));
    await user.click(
      within(await screen.findByRole("list", { name: /Ideas/ })).getByRole("button", { name: "Remove" }),
    );
    expect(await screen.findByText("Nothing came out of it — it’s kept in the capture log.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Looks good" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Undo it all" })).toBeTruthy();
  });
});
