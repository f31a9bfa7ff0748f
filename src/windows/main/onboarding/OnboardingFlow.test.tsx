// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../shared/api";
import { switchLocale } from "../../../shared/strings";
import { hubState, live } from "../../../testing/widget/fixtures";
import type { MainHub } from "../context";
import { OnboardingFlow } from "./OnboardingFlow";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const offline = () => Promise.reject(new Error("offline"));

describe("the setup's server steps", () => {
  it.each([
    ["the messenger link", 1, "telegramStatus", { linked: false, chat: null }, "Telegram isn’t linked yet."],
    [
      "the calendar",
      2,
      "calendarStatus",
      { configured: true, connected: false, lastSyncAt: null, lastError: null },
      "Not connected. Events are kept here only.",
    ],
  ])(
    "%s loads its status again when the connection comes back",
    async (_, nexts, operation, status, line) => {
      const load = vi.fn(offline).mockResolvedValue(status as never);
      load.mockImplementationOnce(offline);
      const api = {
        telegramStatus: vi.fn(offline),
        calendarStatus: vi.fn(offline),
        [operation]: load,
      } as unknown as ApiClient;
      const flow = (connected: boolean) => (
        <OnboardingFlow
          hub={{} as MainHub}
          state={hubState({ live: live({ connected }) })}
          api={api}
          onDone={() => undefined}
        />
      );
      const { rerender } = render(flow(true));
      for (let i = 0; i < nexts; i++) await userEvent.click(screen.getByRole("button", { name: "Next" }));
      await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(1));
      expect(screen.queryByText(line)).toBeNull();
      rerender(flow(false));
      rerender(flow(true));
      expect(await screen.findByText(line)).toBeTruthy();
    },
  );
});
