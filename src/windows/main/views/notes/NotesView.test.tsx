// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { Note } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { ActionProvider } from "../../context";
import { NotesView } from "./NotesView";
import { note } from "../../../../testing/notes";
import { createKvStore } from "../../../../shared/platform/kv-store";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(cleanup);

const now = new Date(2026, 11, 16, 12, 0);

function fakeServer(notes: Note[]) {
  const server = {
    notes,
    allNotes: vi.fn(async () => server.notes),
    updateNote: vi.fn(async (_id: string, _patch: unknown) => ({})),
    deleteNote: vi.fn(async (_id: string) => undefined),
    undo: vi.fn(async () => ({ undone: true })),
  };
  return server;
}

type FakeServer = ReturnType<typeof fakeServer>;

let bumpKey: () => void = () => undefined;

/** The view under the real action context; `bumpKey` stands for a reload from elsewhere. */
function Harness({ api }: { api: ApiClient }) {
  const [reloadKey, setReloadKey] = useState(0);
  bumpKey = () => setReloadKey((k) => k + 1);
  return (
    <ActionProvider api={api} snoozeShortMin={15} onChanged={() => setReloadKey((k) => k + 1)}>
      <NotesView api={api} now={now} reloadKey={reloadKey} kv={createKvStore()} />
    </ActionProvider>
  );
}

const show = (api: FakeServer) => render(<Harness api={api as unknown as ApiClient} />);
const rowTitles = () =>
  Array.from(document.querySelectorAll(".note-title, .note-heading")).map((e) => e.textContent);
/** A closed note's row: its time, then its title. */
const rowName = (title: string) => new RegExp(`\\s${title}$`);
const row = (title: string) => screen.getByRole("button", { name: rowName(title) });
const findRow = (title: string) => screen.findByRole("button", { name: rowName(title) });
const filterBox = () => screen.getByRole("searchbox", { name: "Filter notes…" });

describe("the list and its filter", () => {
  it.each([
    ["blanks keep every unarchived note", "   ", ["מכולת", "Shopping", "Note 1"]],
    ["Milk matches a body with milk and a title with MILK", "Milk", ["Shopping", "Note 1"]],
    ["Hebrew text", "חלב", ["מכולת"]],
    ["nothing matching", "zebra", []],
  ])("%s", async (_case, text, expected) => {
    show(
      fakeServer([
        note(1, { body: "buy milk" }),
        note(2, { title: "MILK run", archived: true }),
        note(3, { title: "Shopping", body: "MILK and bread" }),
        note(4, { title: "מכולת", body: "חלב ולחם" }),
      ]),
    );
    await screen.findByText("Shopping");
    if (text !== "") await userEvent.type(filterBox(), text);
    expect(rowTitles()).toEqual(expected);
    expect(screen.queryByText("Nothing found.") !== null).toBe(expected.length === 0);
  });

  it("all archived: no rows, and 'Nothing found.' rather than 'No notes yet.'", async () => {
    show(fakeServer([note(1, { archived: true })]));
    await screen.findByText("Nothing found.");
    expect(screen.queryByText("No notes yet.")).toBeNull();
    cleanup();
    show(fakeServer([]));
    await screen.findByText("No notes yet.");
    expect(screen.queryByText("Nothing found.")).toBeNull();
  });

  it("names an untitled note by the first line of its body, at most 80 characters", async () => {
    show(fakeServer([note(1, { title: null, body: `${"x".repeat(90)}\nsecond line` })]));
    expect(await findRow("x".repeat(80))).toBeTruthy();
  });
});

describe("an open note", () => {
  it("opens by its row, shows its body, and another row closes it", async () => {
    show(fakeServer([note(1, { body: "first\nsecond" }), note(2)]));
    await userEvent.click(await findRow("Note 1"));
    expect(document.querySelector(".note-open .note-body")?.textContent).toBe("first\nsecond");
    await userEvent.click(row("Note 2"));
    expect(document.querySelectorAll(".note-open")).toHaveLength(1);
    expect(screen.getByText("Body 2")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Note 2" }));
    expect(document.querySelector(".note-open")).toBeNull();
  });

  it("saves the untrimmed body with the trimmed title, then reads again; undo reaches the server", async () => {
    const api = fakeServer([note(1, { body: "milk" })]);
    show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    const title = screen.getByRole("textbox", { name: "Title" });
    await userEvent.clear(title);
    await userEvent.type(title, "  Groceries ");
    await userEvent.type(screen.getByRole("textbox", { name: "Note 1" }), " and eggs ");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateNote).toHaveBeenCalledExactlyOnceWith(note(1).id, {
      body: "milk and eggs ",
      title: "Groceries",
    });
    expect(await screen.findByRole("button", { name: "Edit" })).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "↩️ Undo" }));
    expect(api.undo).toHaveBeenCalledTimes(1);
  });

  it("a blank body sends nothing; an emptied title sends only the body; cancel keeps the typing", async () => {
    const api = fakeServer([note(1, { body: "milk" })]);
    show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    const body = screen.getByRole("textbox", { name: "Note 1" });
    await userEvent.clear(body);
    await userEvent.type(body, "   ");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateNote).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Save" })).toBeTruthy();

    await userEvent.type(body, "bread");
    await userEvent.clear(screen.getByRole("textbox", { name: "Title" }));
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(api.updateNote).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    expect((screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement).value).toBe("   bread");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateNote).toHaveBeenCalledExactlyOnceWith(note(1).id, { body: "   bread" });
  });

  it("keeps what is typed across a background reload, and across closing and reopening", async () => {
    const api = fakeServer([note(1, { body: "milk" })]);
    show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Note 1" }), " typed");
    api.notes = [note(1, { body: "changed elsewhere" })];
    act(() => bumpKey());
    await waitFor(() => expect(api.allNotes).toHaveBeenCalledTimes(2));
    expect((screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement).value).toBe("milk typed");

    // Filtered away and back: the note comes back in its editor with the typing.
    await userEvent.type(filterBox(), "zebra");
    expect(screen.queryByRole("textbox", { name: "Note 1" })).toBeNull();
    await userEvent.clear(filterBox());
    expect((screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement).value).toBe("milk typed");
  });

  it("keeps unsaved edits for the signed-in account across a new start; Cancel and Save drop them", async () => {
    localStorage.setItem("deviceId", "device-A");
    const api = fakeServer([note(1, { body: "milk" })]);
    const first = show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Note 1" }), " and eggs");
    first.unmount();

    // The program started again: the note opens in its editor with what was typed.
    const again = show(api);
    await userEvent.click(await findRow("Note 1"));
    const body = screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement;
    expect(body.value).toBe("milk and eggs");
    // Another account signed in on this computer is not offered it.
    localStorage.setItem("deviceId", "device-B");
    again.unmount();
    const other = show(api);
    await userEvent.click(await findRow("Note 1"));
    expect(screen.queryByRole("textbox", { name: "Note 1" })).toBeNull();
    other.unmount();

    localStorage.setItem("deviceId", "device-A");
    show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    cleanup();
    show(api);
    await userEvent.click(await findRow("Note 1"));
    expect(screen.queryByRole("textbox", { name: "Note 1" })).toBeNull();
    expect(localStorage.getItem("drafts")).toBeNull();
  });

  it("what is typed while the save runs stays in the editor and is kept, until it is saved too", async () => {
    localStorage.setItem("deviceId", "device-A");
    const api = fakeServer([note(1, { body: "milk" })]);
    let release: () => void = () => undefined;
    api.updateNote.mockImplementationOnce(async (_id, patch) => {
      await new Promise<void>((done) => (release = done));
      api.notes = [note(1, patch as Partial<Note>)];
      return {};
    });
    const first = show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    const body = () => screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement;
    await userEvent.type(body(), " and eggs");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await userEvent.type(body(), " and bread");
    await act(async () => release());
    await waitFor(() => expect(api.allNotes).toHaveBeenCalledTimes(2));
    expect(body().value).toBe("milk and eggs and bread");
    first.unmount();

    // Kept across a new start, over the note as saved.
    show(api);
    await userEvent.click(await findRow("Note 1"));
    expect(body().value).toBe("milk and eggs and bread");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateNote).toHaveBeenLastCalledWith(note(1).id, {
      body: "milk and eggs and bread",
      title: "Note 1",
    });
    expect(await screen.findByRole("button", { name: "Edit" })).toBeTruthy();
  });

  it("deletes once through the action, and a failed save keeps the editor", async () => {
    const api = fakeServer([note(1)]);
    api.updateNote.mockRejectedValueOnce(new Error("offline"));
    show(api);
    await userEvent.click(await findRow("Note 1"));
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Note 1" }), "!");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByText("That didn’t work")).toBeTruthy();
    expect((screen.getByRole("textbox", { name: "Note 1" }) as HTMLTextAreaElement).value).toBe("Body 1!");
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));

    let release: () => void = () => undefined;
    api.deleteNote.mockImplementationOnce(
      () => new Promise<undefined>((done) => (release = () => done(undefined))),
    );
    const open = document.querySelector(".note-open") as HTMLElement;
    await userEvent.dblClick(within(open).getByRole("button", { name: "🗑 Delete" }));
    await act(async () => release());
    expect(api.deleteNote).toHaveBeenCalledExactlyOnceWith(note(1).id);
  });
});
