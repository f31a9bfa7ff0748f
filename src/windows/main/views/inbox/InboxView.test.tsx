// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { Task } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { ActionProvider } from "../../context";
import { task } from "../../../../testing/task-rows";
import { InboxView } from "./InboxView";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const day = (d: number, h = 9) => new Date(2026, 11, d, h, 0).toISOString();

function fakeServer(tasks: Task[]) {
  let release: () => void = () => undefined;
  const server = {
    tasks,
    allTasks: vi.fn(async (status: string) => server.tasks.filter((t) => t.status === status)),
    updateTask: vi.fn(async (_id: string, _patch: unknown) => ({})),
    taskToNote: vi.fn(async (_id: string) => ({})),
    deleteTask: vi.fn(async (_id: string) => undefined),
    undo: vi.fn(async () => ({ undone: true })),
    /** The next change waits until `release` is called. */
    hold() {
      return new Promise<void>((resolve) => {
        release = resolve;
      });
    },
    release: () => release(),
  };
  return server;
}

function show(api: ReturnType<typeof fakeServer>) {
  return render(<Harness api={api as unknown as ApiClient} />);
}

/** The view under the real action context, reloading after each change as the shell does. */
function Harness({ api }: { api: ApiClient }) {
  const [reloadKey, setReloadKey] = useState(0);
  return (
    <ActionProvider api={api} snoozeShortMin={15} onChanged={() => setReloadKey((k) => k + 1)}>
      <InboxView api={api} reloadKey={reloadKey} />
    </ActionProvider>
  );
}

const rowOf = (title: string) => screen.getByText(title).closest("li") as HTMLElement;

describe("the inbox", () => {
  it("lists the due, then the scheduled, then the untimed newest first; says when it is empty", async () => {
    const api = fakeServer([
      task(1, { status: "inbox", title: "Old idea", scheduledAt: null, dueAt: null, createdAt: day(1) }),
      task(2, { status: "inbox", title: "Tomorrow", scheduledAt: day(17), dueAt: null }),
      task(3, { status: "inbox", title: "New idea", scheduledAt: null, dueAt: null, createdAt: day(2) }),
      task(4, { status: "inbox", title: "Due today", scheduledAt: null, dueAt: day(16, 18) }),
      task(5, { status: "todo", title: "Sorted already" }),
    ]);
    show(api);
    await screen.findByText("Old idea");
    expect(api.allTasks).toHaveBeenCalledWith("inbox");
    expect(
      screen.getAllByRole("listitem").map((li) => li.querySelector(".inbox-title")?.textContent),
    ).toEqual(["Due today", "Tomorrow", "New idea", "Old idea"]);

    cleanup();
    show(fakeServer([]));
    expect(await screen.findByText("The Inbox is empty ✓")).toBeTruthy();
  });

  it.each([
    ["→ Task", "updateTask", [{ status: "todo" }]],
    ["→ Note", "taskToNote", []],
    ["🗑 Delete", "deleteTask", []],
  ] as const)("%s sends %s once for a double press, then offers undo", async (button, call, args) => {
    const api = fakeServer([task(1, { status: "inbox", title: "Buy milk" })]);
    const held = api.hold();
    api[call].mockImplementationOnce(async () => {
      await held;
      return {} as never;
    });
    show(api);
    await screen.findByText("Buy milk");
    const press = within(rowOf("Buy milk")).getByRole("button", { name: button });
    await userEvent.dblClick(press);
    // Locked while it runs: the row's buttons wait.
    for (const b of within(rowOf("Buy milk")).getAllByRole("button"))
      expect((b as HTMLButtonElement).disabled).toBe(true);
    await act(async () => api.release());
    expect(api[call]).toHaveBeenCalledTimes(1);
    expect(api[call]).toHaveBeenCalledWith(task(1).id, ...args);
    await waitFor(() => expect(api.allTasks).toHaveBeenCalledTimes(2));

    await userEvent.click(screen.getByRole("button", { name: "↩️ Undo" }));
    expect(api.undo).toHaveBeenCalledTimes(1);
  });

  it("keeps the row as it was when the change fails, and says so", async () => {
    const api = fakeServer([task(1, { status: "inbox", title: "Buy milk" })]);
    api.taskToNote.mockRejectedValueOnce(new Error("offline"));
    show(api);
    await userEvent.click(await screen.findByRole("button", { name: "→ Note" }));
    expect(await screen.findByText("That didn’t work")).toBeTruthy();
    expect(screen.getByText("Buy milk")).toBeTruthy();
    expect((screen.getByRole("button", { name: "→ Note" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("loads nothing while signed out", () => {
    render(<InboxView api={null} reloadKey={0} />);
    expect(screen.queryByRole("button")).toBeNull();
  });
});
