// @vitest-environment jsdom
import { cleanup, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../shared/api";
import type { Reminder } from "../../../shared/model";
import { switchLocale } from "../../../shared/strings";
import { toLocalInput } from "../../../shared/lists";
import { NotificationBell } from "./NotificationBell";
import { deferred, type FakeApi, fakeApi, renderWithActions } from "../../../testing/main-actions";
import { reminder } from "../../../testing/reminder";
import { expectIsolated, hostileText } from "../../../testing/bidi";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const now = new Date(2026, 11, 16, 10, 0);
const at = (hour: number) => new Date(2026, 11, 16, hour, 0).toISOString();
const id = (n: number) => `01JAAAAAAAAAAAAAAAAAAAAAR${n}`;

function showBell(api: FakeApi, onStarted = vi.fn()) {
  const result = renderWithActions(
    <NotificationBell api={api as unknown as ApiClient} now={now} reloadKey={0} onStarted={onStarted} />,
    api,
  );
  return { ...result, onStarted, user: userEvent.setup() };
}

async function openList(api: FakeApi, onStarted = vi.fn()) {
  const shown = showBell(api, onStarted);
  await shown.user.click(await screen.findByRole("button", { name: /reminder/i }));
  return { ...shown, list: screen.getByRole("dialog", { name: "Reminders" }) };
}

const mixed: Reminder[] = [
  reminder({ id: id(1), message: "pending", state: "pending", fireAt: at(9) }),
  reminder({ id: id(2), message: "important, newest", state: "sent", level: "important", fireAt: at(9) }),
  reminder({ id: id(3), message: "normal, older", state: "escalating", fireAt: at(7) }),
  reminder({ id: id(4), message: "critical, older", state: "sent", level: "critical", fireAt: at(6) }),
  reminder({ id: id(5), message: "acked", state: "acked", fireAt: at(8) }),
  reminder({ id: id(6), message: "critical, newer", state: "escalating", level: "critical", fireAt: at(8) }),
];

describe("NotificationBell", () => {
  it("counts and lists only the waiting reminders, critical first, then the latest", async () => {
    const api = fakeApi(mixed);
    const { list } = await openList(api);
    expect(api.reminders).toHaveBeenCalledWith("open");
    expect(screen.getByRole("button", { name: "4 reminders waiting" }).textContent).toBe("🔔4");
    expect(
      within(list)
        .getAllByRole("listitem")
        .map((item) => item.getAttribute("aria-label")),
    ).toEqual(["critical, newer", "critical, older", "important, newest", "normal, older"]);
    expect(within(list).getAllByRole("listitem")[0]?.className).toBe("notif-item level-critical");
  });

  it("shows a message with direction controls isolated", async () => {
    const { list } = await openList(fakeApi([reminder({ id: id(1), message: hostileText, state: "sent" })]));
    expectIsolated(list);
  });

  it.each([
    [[], "Reminders", "🔔"],
    [[reminder({ state: "sent" })], "1 reminder waiting", "🔔1"],
  ])("with %# waiting the bell is named %j", async (items, name, text) => {
    showBell(fakeApi(items));
    await vi.waitFor(() => expect(screen.getByRole("button", { name }).textContent).toBe(text));
  });

  // What the badge shows is in the name in both languages: voice control finds the bell by it.
  it.each([
    ["en", 1],
    ["he", 1],
    ["en", 3],
    ["he", 3],
  ] as const)(
    "in %s with %i waiting, the bell's name holds the number its badge shows",
    async (locale, count) => {
      switchLocale(locale);
      try {
        const waiting = Array.from({ length: count }, (_, n) => reminder({ id: id(n), state: "sent" }));
        showBell(fakeApi(waiting));
        const badge = await screen.findByText(String(count));
        const bell = badge.closest("button")!;
        expect(bell.getAttribute("aria-label")).toContain(badge.textContent);
      } finally {
        switchLocale("en");
      }
    },
  );

  it("says so when nothing waits; the focus moves into the list and Escape brings it back to the bell", async () => {
    const { user, list } = await openList(fakeApi([reminder({ state: "pending" })]));
    expect(within(list).getByText("Nothing waiting ✓")).toBeTruthy();
    await user.click(document.body);
    expect(screen.queryByRole("dialog")).not.toBeNull();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Reminders" }));
  });

  it("a list that could not load says so, never that nothing waits", async () => {
    const api = fakeApi([]);
    api.reminders.mockRejectedValue(new Error("offline"));
    const { list } = await openList(api);
    await within(list).findByText("Couldn’t load.");
    expect(within(list).queryByText("Nothing waiting ✓")).toBeNull();
  });

  it("moves the focus to the first answer when it opens", async () => {
    await openList(fakeApi([reminder({ state: "sent" })]));
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Done" }));
  });

  it("answers Done and a snooze, each once while it runs", async () => {
    const api = fakeApi([reminder({ id: id(1), state: "sent" })]);
    const running = deferred<Reminder>();
    api.ack.mockReturnValueOnce(running.promise);
    const { user } = await openList(api);
    await user.click(screen.getByRole("button", { name: "Done" }));
    await user.click(screen.getByRole("button", { name: "Done" }));
    expect(api.ack).toHaveBeenCalledTimes(1);
    expect(api.ack).toHaveBeenCalledWith(id(1), { action: "done" });
    running.resolve(reminder());
    await vi.waitFor(() =>
      expect((screen.getByRole("button", { name: "Done" }) as HTMLButtonElement).disabled).toBe(false),
    );
    await user.click(screen.getByRole("button", { name: "Snooze" }));
    await user.click(screen.getByRole("button", { name: "Tomorrow" }));
    expect(api.ack).toHaveBeenLastCalledWith(id(1), { action: "snooze", preset: "tomorrow" });
  });

  it.each([
    ["task", id(9), true],
    ["event", id(9), false],
    ["free", null, false],
  ] as const)("offers Start for a %s target: %#", async (targetType, targetId, offered) => {
    const api = fakeApi([reminder({ id: id(1), state: "sent", targetType, targetId })]);
    const { user, onStarted } = await openList(api);
    const start = screen.queryByRole("button", { name: "Start" });
    expect(start !== null).toBe(offered);
    if (!start) return;
    await user.click(start);
    await vi.waitFor(() => expect(onStarted).toHaveBeenCalled());
    expect(api.ack).toHaveBeenCalledWith(id(1), { action: "on_my_way" });
    expect(api.startFocus).toHaveBeenCalledWith({ taskId: id(9) });
  });

  it("reschedules with the minutes to the chosen time, an hour ahead at first", async () => {
    const api = fakeApi([reminder({ id: id(1), state: "sent" })]);
    const { user } = await openList(api);
    await user.click(screen.getByRole("button", { name: "Reschedule" }));
    const field = screen.getByLabelText("When") as HTMLInputElement;
    expect(field.value).toBe(toLocalInput(new Date(2026, 11, 16, 11, 0).toISOString()));
    const save = screen.getByRole("button", { name: "Save" }) as HTMLButtonElement;
    for (const [value, enabled] of [
      [toLocalInput(at(9)), false],
      [toLocalInput(at(10)), false],
      [toLocalInput(new Date(2026, 11, 23, 10, 0).toISOString()), true],
      [toLocalInput(new Date(2026, 11, 23, 10, 1).toISOString()), false],
      [toLocalInput(new Date(2026, 11, 16, 11, 30).toISOString()), true],
    ] as const) {
      await user.clear(field);
      await user.type(field, value);
      expect([value, save.disabled]).toEqual([value, !enabled]);
    }
    await user.click(save);
    expect(api.ack).toHaveBeenCalledWith(id(1), { action: "snooze", minutes: 90 });
    await vi.waitFor(() => expect(screen.queryByLabelText("When")).toBeNull());
  });

  it("keeps the last list when a reload fails", async () => {
    const api = fakeApi([reminder({ state: "sent" })]);
    const { rerender } = showBell(api);
    await screen.findByRole("button", { name: "1 reminder waiting" });
    api.reminders.mockRejectedValueOnce(new Error("offline"));
    rerender(
      <NotificationBell api={api as unknown as ApiClient} now={now} reloadKey={1} onStarted={vi.fn()} />,
    );
    await vi.waitFor(() => expect(api.reminders).toHaveBeenCalledTimes(2));
    expect(screen.getByRole("button", { name: "1 reminder waiting" })).toBeTruthy();
  });
});
