// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { strings, switchLocale } from "../../../../shared/strings";
import type { MainHub } from "../../context";
import { GeneralSection } from "./GeneralSection";

const service = vi.hoisted(() => ({
  on: true,
  finishSwitch: null as null | (() => void),
}));

vi.mock("../../../../shared/platform/shell-bridge", async (importOriginal) => {
  const waitForSwitch = (on: boolean) =>
    new Promise<void>((resolve) => {
      service.finishSwitch = () => {
        service.on = on;
        resolve();
      };
    });
  return {
    ...(await importOriginal<object>()),
    isAutostartEnabled: vi.fn(async () => service.on),
    enableAutostart: vi.fn(() => waitForSwitch(true)),
    disableAutostart: vi.fn(() => waitForSwitch(false)),
  };
});

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const flush = () => act(async () => undefined);

describe("start at login", () => {
  it("locks the box while a switch runs and then shows what the service reports", async () => {
    service.on = true;
    render(
      <GeneralSection
        hub={{} as MainHub}
        serverUrl="http://127.0.0.1:8787"
        unpairAsked={false}
        onAskUnpair={() => {}}
      />,
    );
    const box = screen.getByRole<HTMLInputElement>("checkbox", { name: strings.autostart });
    expect(box.disabled).toBe(true);
    await flush();
    expect([box.checked, box.disabled]).toEqual([true, false]);

    fireEvent.click(box);
    await flush();
    // Until the service answers, a second press cannot start a second switch.
    expect([box.checked, box.disabled]).toEqual([true, true]);
    await act(async () => service.finishSwitch?.());
    expect([box.checked, box.disabled]).toEqual([false, false]);
  });
});

describe("sign-out", () => {
  const signOut = (hub: Partial<MainHub>) =>
    render(
      <GeneralSection
        hub={hub as MainHub}
        serverUrl="http://127.0.0.1:8787"
        unpairAsked={true}
        onAskUnpair={() => {}}
      />,
    );

  it("locks while it runs; one the hub could not finish says so, and can be tried again", async () => {
    let refuse!: (err: Error) => void;
    const unpair = vi.fn(
      () =>
        new Promise<void>((_, reject) => {
          refuse = reject;
        }),
    );
    signOut({ unpair });
    const button = screen.getByRole<HTMLButtonElement>("button", { name: strings.unpair });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(unpair).toHaveBeenCalledTimes(1);
    expect(button.disabled).toBe(true);
    await act(async () => refuse(new Error("error")));
    expect(screen.getByRole("alert").textContent).toBe(
      "Not signed out: the sign-in saved on this computer couldn’t be removed. Try again.",
    );
    expect(button.disabled).toBe(false);
    unpair.mockResolvedValueOnce(undefined);
    fireEvent.click(button);
    await flush();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
