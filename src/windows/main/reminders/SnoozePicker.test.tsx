// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { switchLocale } from "../../../shared/strings";
import { SnoozePicker } from "./SnoozePicker";
import { deferred, fakeApi, renderWithActions } from "../../../testing/main-actions";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;

async function openCustom() {
  const user = userEvent.setup();
  await user.click(button("Snooze"));
  await user.click(button("Other…"));
  return user;
}

describe("SnoozePicker", () => {
  it("labels the short preset with the user's short snooze, and 15 without a setting", async () => {
    renderWithActions(<SnoozePicker onSnooze={vi.fn()} />, fakeApi(), 20);
    await userEvent.click(button("Snooze"));
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
      "20 min",
      "1 hour",
      "Tomorrow",
      "Other…",
    ]);
    cleanup();
    render(<SnoozePicker onSnooze={vi.fn()} />);
    await userEvent.click(button("Snooze"));
    expect(button("15 min")).toBeTruthy();
  });

  it("Escape folds it back onto its button; the arrow keys go round the presets", async () => {
    const onSnooze = vi.fn();
    render(<SnoozePicker onSnooze={onSnooze} />);
    const user = userEvent.setup();
    await user.click(button("Snooze"));
    expect(document.activeElement).toBe(button("15 min"));
    await user.keyboard("{ArrowRight}{ArrowRight}");
    expect(document.activeElement).toBe(button("Tomorrow"));
    await user.keyboard("{ArrowLeft}{ArrowLeft}{ArrowLeft}");
    expect(document.activeElement).toBe(button("Other…"));
    await user.keyboard("{Home}");
    expect(document.activeElement).toBe(button("15 min"));
    await user.keyboard("{Escape}");
    expect(document.activeElement).toBe(button("Snooze"));
    await user.click(button("Snooze"));
    await user.click(button("Other…"));
    await user.keyboard("{Escape}");
    expect(document.activeElement).toBe(button("Snooze"));
    expect(onSnooze).not.toHaveBeenCalled();
  });

  it("opens on the first preset, reports a preset and folds back onto its button", async () => {
    const onSnooze = vi.fn();
    render(<SnoozePicker onSnooze={onSnooze} />);
    const user = userEvent.setup();
    await user.click(button("Snooze"));
    expect(document.activeElement).toBe(button("15 min"));
    await user.click(button("1 hour"));
    expect(onSnooze).toHaveBeenCalledWith({ preset: "1h" });
    // Back on its button once the snooze has run.
    await vi.waitFor(() => expect(document.activeElement).toBe(button("Snooze")));
  });

  it.each([
    ["0", null, true],
    ["1", 1, false],
    ["1.5", null, true],
    ["10080", 10080, false],
    ["10081", null, true],
    ["soon", null, true],
  ])("custom %j sends %j (hint shown: %s)", async (text, minutes, hint) => {
    const onSnooze = vi.fn();
    render(<SnoozePicker onSnooze={onSnooze} />);
    const user = await openCustom();
    const field = screen.getByRole("textbox", { name: "min" });
    expect(document.activeElement).toBe(field);
    await user.type(field, `${text}{Enter}`);
    expect(screen.queryByRole("alert")?.textContent ?? null).toBe(
      hint ? "Whole minutes, from 1 to 10080" : null,
    );
    if (minutes === null) {
      expect(onSnooze).not.toHaveBeenCalled();
      expect(button("Snooze").disabled).toBe(true);
      expect(field.getAttribute("aria-invalid")).toBe("true");
    } else {
      expect(onSnooze).toHaveBeenCalledWith({ minutes });
      expect(screen.queryByRole("textbox")).toBeNull();
    }
  });

  it("cancels the custom form back to its button without a choice", async () => {
    const onSnooze = vi.fn();
    render(<SnoozePicker onSnooze={onSnooze} />);
    const user = await openCustom();
    await user.type(screen.getByRole("textbox", { name: "min" }), "30");
    await user.click(button("Cancel"));
    expect(onSnooze).not.toHaveBeenCalled();
    await user.click(button("Snooze"));
    await user.click(button("Other…"));
    expect((screen.getByRole("textbox", { name: "min" }) as HTMLInputElement).value).toBe("");
  });

  it("stays locked while the snooze runs, so a second press sends nothing", async () => {
    const running = deferred();
    const onSnooze = vi.fn(() => running.promise);
    render(<SnoozePicker onSnooze={onSnooze} />);
    const user = userEvent.setup();
    await user.click(button("Snooze"));
    await user.click(button("15 min"));
    expect(button("Snooze").disabled).toBe(true);
    await user.click(button("Snooze"));
    expect(screen.queryByRole("button", { name: "1 hour" })).toBeNull();
    running.resolve(undefined);
    await vi.waitFor(() => expect(button("Snooze").disabled).toBe(false));
    expect(onSnooze).toHaveBeenCalledTimes(1);
  });
});
