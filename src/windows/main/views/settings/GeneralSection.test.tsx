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
