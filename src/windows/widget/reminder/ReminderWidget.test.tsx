// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { Reminder } from "../../../shared/model";
import { ulid } from "../../../testing/model-fixtures";
import { switchLocale } from "../../../shared/strings";
import type { WidgetSize } from "../../../shared/widgets";
import { later } from "../../../testing/widget/fixtures";
import { fakeApi, fakeHub, renderFramed } from "../../../testing/widget/framed";
import { reminderButtons } from "./reminder-view";
import { ReminderWidget } from "./ReminderWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const reminder = (n: number, fields: Partial<Reminder> = {}): Reminder => ({
  id: ulid(n),
  targetType: "task",
  targetId: ulid(50),
  message: `Reminder ${n}`,
  level: "normal",
  call: "auto",
  fireAt: later(-n * 60_000).toISOString(),
  state: "sent",
  step: 0,
  nextStepAt: null,
  ackedAt: null,
  ackAction: null,
  createdAt: later(-3_600_000).toISOString(),
  ...fields,
});

describe("the buttons under a reminder", () => {
  it.each([
    ["a task's, medium, with a client", {}, "medium", true, ["done", "snooze", "start"]],
    ["a task's, without a client", {}, "medium", false, ["done", "snooze"]],
    ["an event's, expanded", { targetType: "event" }, "expanded", true, ["done", "snooze", "reschedule"]],
    ["a free one", { targetType: "free", targetId: null }, "compact", true, ["done", "snooze"]],
  ] as const)("%s", (_, fields, size, client, buttons) => {
    expect(reminderButtons(reminder(1, fields as Partial<Reminder>), size as WidgetSize, client)).toEqual(
      buttons,
    );
  });
});

describe("the reminder widget", () => {
  const listing = (items: Reminder[], more = {}) =>
    fakeApi({ reminders: vi.fn(async () => ({ items })), ...more });

  it("shows the most urgent waiting reminder: critical first, then the newest", async () => {
    const api = listing([reminder(1), reminder(3, { level: "critical" }), reminder(2, { state: "pending" })]);
    renderFramed("reminder", ReminderWidget, { api, size: "compact" });
    expect(await screen.findByText("Reminder 3")).toBeTruthy();
  });

  it("acknowledges through the hub, starts through the page's own client", async () => {
    const ack = vi.fn(async () => reminder(1));
    const startFocus = vi.fn(async () => ({}));
    const { hub } = renderFramed("reminder", ReminderWidget, {
      api: listing([reminder(1)], { ack, startFocus }),
      size: "expanded",
    });
    await userEvent.click(await screen.findByRole("button", { name: "Done" }));
    await userEvent.click(screen.getByRole("button", { name: "⏰ 15 min" }));
    await userEvent.click(screen.getByRole("button", { name: "Start" }));
    await userEvent.click(screen.getByRole("button", { name: "Reschedule" }));
    expect(hub.ack.mock.calls).toEqual([
      [ulid(1), "done"],
      [ulid(1), "snooze"],
    ]);
    expect(ack).toHaveBeenCalledWith(ulid(1), { action: "on_my_way" });
    expect(startFocus).toHaveBeenCalledWith({ taskId: ulid(50) });
    expect(hub.openMain).toHaveBeenCalledWith({ view: "tasks" });
  });

  it("a failure shows until the next action", async () => {
    const hub = fakeHub();
    hub.ack.mockRejectedValueOnce(new Error("down"));
    renderFramed("reminder", ReminderWidget, { hub, api: listing([reminder(1)]) });
    await userEvent.click(await screen.findByRole("button", { name: "Done" }));
    expect(screen.getByRole("alert").textContent).not.toBe("");
    await userEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(screen.getByRole("alert").textContent).toBe("");
  });

  it("says nothing waits only after a load that said so", async () => {
    const reminders = vi.fn(async () => ({ items: [reminder(1, { state: "pending" })] }));
    renderFramed("reminder", ReminderWidget, { api: listing([], { reminders }) });
    expect(screen.getByText("Loading…")).toBeTruthy();
    expect(await screen.findByText("Nothing waiting ✓")).toBeTruthy();
  });

  it("a list that could not load says so, never that nothing waits", async () => {
    renderFramed("reminder", ReminderWidget, {
      api: listing([], { reminders: vi.fn(async () => Promise.reject(new Error("offline"))) }),
    });
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    expect(screen.queryByText("Nothing waiting ✓")).toBeNull();
  });

  it("signed out claims nothing", () => {
    const { view } = renderFramed("reminder", ReminderWidget, { api: null });
    expect(view.container.querySelector(".wframe-body")?.textContent).toBe("");
  });
});
