// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { Reminder } from "../../../shared/model";
import { switchLocale } from "../../../shared/strings";
import { toLocalInput } from "../../../shared/lists";
import { ReminderBell } from "./ReminderBell";
import { ReminderPanel } from "./ReminderPanel";
import { deferred, fakeApi, renderWithActions } from "../../../testing/main-actions";
import { reminder } from "../../../testing/reminder";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const now = new Date(2026, 11, 16, 10, 0);
const fireAt = new Date(2026, 11, 16, 14, 0).toISOString();

/** A row's bell with the panel it toggles, as the views hold them. */
function BellWithPanel({ reminder }: { reminder: Reminder }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <ReminderBell
        reminder={reminder}
        now={now}
        rowTime={null}
        open={open}
        onToggle={() => setOpen((o) => !o)}
      />
      {open && <ReminderPanel reminder={reminder} now={now} onClose={() => setOpen(false)} />}
    </>
  );
}

const bellName = "Reminder Today 14:00 · Normal";

describe("ReminderBell and ReminderPanel", () => {
  it("opens from the bell; Escape closes the panel and gives the focus back to the bell", async () => {
    renderWithActions(<BellWithPanel reminder={reminder({ fireAt })} />, fakeApi());
    const user = userEvent.setup();
    const bell = screen.getByRole("button", { name: bellName });
    expect(bell.getAttribute("aria-expanded")).toBe("false");
    await user.click(bell);
    expect(bell.getAttribute("aria-expanded")).toBe("true");
    await user.click(screen.getByRole("combobox", { name: "Reminder level" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("group")).toBeNull();
    expect(document.activeElement).toBe(bell);
  });

  it.each([
    ["level", "Reminder level", "critical", { level: "critical" }],
    ["call mode", "Phone call", "never", { call: "never" }],
  ])("sends a changed %s at once and locks it while it runs", async (_what, name, value, patch) => {
    const api = fakeApi();
    const running = deferred<Reminder>();
    api.updateReminder.mockReturnValueOnce(running.promise);
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt })} now={now} />, api);
    const select = screen.getByRole("combobox", { name }) as HTMLSelectElement;
    await userEvent.selectOptions(select, value);
    expect(api.updateReminder).toHaveBeenCalledWith(reminder().id, patch);
    expect(select.value).toBe(value);
    expect(select.disabled).toBe(true);
    expect((screen.getByRole("button", { name: "✕ Cancel reminder" }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    running.resolve(reminder());
    await vi.waitFor(() => expect(select.disabled).toBe(false));
    expect(api.updateReminder).toHaveBeenCalledTimes(1);
  });

  it("shows the stored level again when the change fails", async () => {
    const api = fakeApi();
    api.updateReminder.mockRejectedValueOnce(new Error("offline"));
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt })} now={now} />, api);
    const select = screen.getByRole("combobox", { name: "Reminder level" }) as HTMLSelectElement;
    await userEvent.selectOptions(select, "important");
    await vi.waitFor(() => expect(select.value).toBe("normal"));
  });

  it("shows the chosen level until the next load, which then holds even when an undo came first", async () => {
    const api = fakeApi();
    const loaded = reminder({ fireAt });
    const { rerender } = renderWithActions(<ReminderPanel reminder={loaded} now={now} />, api);
    const select = screen.getByRole("combobox", { name: "Reminder level" }) as HTMLSelectElement;
    await userEvent.selectOptions(select, "critical");
    await vi.waitFor(() => expect(select.disabled).toBe(false));
    rerender(<ReminderPanel reminder={loaded} now={now} />);
    expect(select.value).toBe("critical");
    // Undone before the list reloaded: the next load still says "normal".
    rerender(<ReminderPanel reminder={reminder({ fireAt })} now={now} />);
    expect(select.value).toBe("normal");
  });

  it("changes the time: starts from the reminder's time, saves it as UTC and returns to the view", async () => {
    const api = fakeApi();
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt })} now={now} />, api);
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "🕒 Change time" }));
    const field = screen.getByLabelText("When") as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    expect(field.value).toBe(toLocalInput(fireAt));
    await user.clear(field);
    expect((screen.getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
    await user.type(field, "2026-12-17T09:15");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(api.updateReminder).toHaveBeenCalledWith(reminder().id, {
      fireAt: new Date(2026, 11, 17, 9, 15).toISOString(),
    });
    await screen.findByRole("button", { name: "🕒 Change time" });
  });

  it("keeps the form and the typed time when saving fails", async () => {
    const api = fakeApi();
    api.updateReminder.mockRejectedValueOnce(new Error("offline"));
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt })} now={now} />, api);
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "🕒 Change time" }));
    const field = screen.getByLabelText("When") as HTMLInputElement;
    await user.clear(field);
    await user.type(field, "2026-12-18T08:00");
    await user.click(screen.getByRole("button", { name: "Save" }));
    await vi.waitFor(() => expect(api.updateReminder).toHaveBeenCalled());
    expect((screen.getByLabelText("When") as HTMLInputElement).value).toBe("2026-12-18T08:00");
  });

  it("a time typed while the save runs keeps the form, to be saved too", async () => {
    const api = fakeApi();
    const running = deferred<Reminder>();
    api.updateReminder.mockReturnValueOnce(running.promise);
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt })} now={now} />, api);
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "🕒 Change time" }));
    const field = screen.getByLabelText("When") as HTMLInputElement;
    fireEvent.change(field, { target: { value: "2026-12-18T08:00" } });
    await user.click(screen.getByRole("button", { name: "Save" }));
    fireEvent.change(field, { target: { value: "2026-12-18T09:30" } });
    await act(async () => running.resolve(reminder()));
    expect((screen.getByLabelText("When") as HTMLInputElement).value).toBe("2026-12-18T09:30");
  });

  it("offers a waiting reminder no level or call choice, but cancelling it", async () => {
    const api = fakeApi();
    renderWithActions(<ReminderPanel reminder={reminder({ fireAt, state: "sent" })} now={now} />, api);
    expect(screen.queryByRole("combobox")).toBeNull();
    const panel = screen.getByRole("group", { name: "Call the dentist" });
    await userEvent.click(within(panel).getByRole("button", { name: "✕ Cancel reminder" }));
    expect(api.ack).toHaveBeenCalledWith(reminder().id, { action: "cancel" });
  });
});
