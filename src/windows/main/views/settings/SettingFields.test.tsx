// @vitest-environment jsdom
// The settings' number and phone fields, through the one mechanism that saves a
// field when it is left (useSavedField).
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { strings, switchLocale } from "../../../../shared/strings";
import { type FakeApi, renderWithActions } from "../../../../testing/main-actions";
import { PhoneField, SettingNumberField } from "./SettingFields";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

/** `fails`: how many saves fail before the server takes them. */
function server(fails: boolean | number = false) {
  let failing = fails === true ? Number.POSITIVE_INFINITY : Number(fails);
  return {
    updateSettings: vi.fn(async (_change: unknown) => {
      if (failing-- > 0) throw new Error("refused");
      return {};
    }),
  };
}

const snooze = (value: number) => (
  <SettingNumberField
    label="Short snooze"
    field="snoozeShortMin"
    value={value}
    min={5}
    max={120}
    unit="minutes"
    range="5 to 120"
  />
);

function renderField(ui: React.ReactElement, api: ReturnType<typeof server>) {
  const view = renderWithActions(ui, api as unknown as FakeApi);
  return {
    ...view,
    input: screen.getByRole<HTMLInputElement>(ui.type === PhoneField ? "textbox" : "spinbutton"),
  };
}

/** Types into the field as a user would: the focus first. */
function type(input: HTMLInputElement, text: string) {
  act(() => input.focus());
  fireEvent.change(input, { target: { value: text } });
}

const leave = (input: HTMLInputElement) => act(async () => input.blur());
const enter = (input: HTMLInputElement) => act(async () => fireEvent.keyDown(input, { key: "Enter" }));

describe("a settings number field", () => {
  it("Enter saves once and keeps the focus; leaving afterwards sends nothing more", async () => {
    const api = server();
    const { input } = renderField(snooze(15), api);
    type(input, "20");
    await enter(input);
    expect(api.updateSettings).toHaveBeenCalledExactlyOnceWith({ snoozeShortMin: 20 });
    expect(document.activeElement).toBe(input);
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledOnce();
  });

  it.each(["200", "4", ""])(
    "%j out of range is marked with the range, puts the stored number back and sends nothing",
    async (text) => {
      const api = server();
      const { input } = renderField(snooze(15), api);
      type(input, text);
      await leave(input);
      expect(input.value).toBe("15");
      expect(input.getAttribute("aria-invalid")).toBe("true");
      expect(screen.getByText("5 to 120")).toBeTruthy();
      expect(api.updateSettings).not.toHaveBeenCalled();
      // A good number clears the mark.
      type(input, "30");
      await leave(input);
      expect(input.getAttribute("aria-invalid")).toBeNull();
      expect(screen.getByText("minutes")).toBeTruthy();
    },
  );

  it("the stored number left as it is sends nothing", async () => {
    const api = server();
    const { input } = renderField(snooze(15), api);
    type(input, "15");
    await leave(input);
    await enter(input);
    expect(api.updateSettings).not.toHaveBeenCalled();
  });

  it("a reload never overwrites typing, and shows once the field is left", async () => {
    const api = server();
    const { input, rerender } = renderField(snooze(15), api);
    type(input, "25");
    rerender(snooze(30));
    expect(input.value).toBe("25");
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledExactlyOnceWith({ snoozeShortMin: 25 });
    rerender(snooze(25));
    expect(input.value).toBe("25");
    rerender(snooze(45));
    expect(input.value).toBe("45");
  });

  it("a failed save shows the stored number again", async () => {
    const api = server(true);
    const { input } = renderField(snooze(15), api);
    type(input, "60");
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledOnce();
    expect(input.value).toBe("15");
  });
});

describe("a value the server did not take, typed again once it is back", () => {
  it.each([
    ["a number", snooze(15), "60", { snoozeShortMin: 60 }],
    [
      "a phone number",
      <PhoneField key="phone" value={null} />,
      "+442079460958",
      { escalationPhone: "+442079460958" },
    ],
  ])("%s is sent", async (_, ui, typed, change) => {
    const api = server(1);
    const { input } = renderField(ui, api);
    type(input, typed);
    await leave(input);
    expect(input.value).not.toBe(typed);
    type(input, typed);
    await leave(input);
    expect(api.updateSettings.mock.calls).toEqual([[change], [change]]);
  });
});

describe("the phone field", () => {
  it("a wrong number stays as typed, marked, and sends nothing", async () => {
    const api = server();
    const { input } = renderField(<PhoneField value={null} />, api);
    type(input, "12345");
    await leave(input);
    expect(input.value).toBe("12345");
    expect(input.getAttribute("aria-invalid")).toBe("true");
    expect(screen.getByText(strings.callPhoneInvalid)).toBeTruthy();
    expect(api.updateSettings).not.toHaveBeenCalled();
  });

  it("Enter saves the number without blanks and hyphens, once", async () => {
    const api = server();
    const { input } = renderField(<PhoneField value={null} />, api);
    type(input, "+44 20-7946 0958");
    await enter(input);
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledExactlyOnceWith({ escalationPhone: "+442079460958" });
  });

  it("an emptied field removes the number; an empty one over none sends nothing", async () => {
    const api = server();
    const { input, rerender } = renderField(<PhoneField value="+972501234567" />, api);
    type(input, " ");
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledExactlyOnceWith({ escalationPhone: null });
    rerender(<PhoneField value={null} />);
    type(input, "");
    await leave(input);
    expect(api.updateSettings).toHaveBeenCalledOnce();
    expect(screen.getByText(strings.callNoPhone)).toBeTruthy();
  });
});
