// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, expect, it, vi } from "vitest";
import { switchLocale } from "../../../shared/strings";
import { fakeApi, renderFramed } from "../../../testing/widget/framed";
import { CheckinWidget } from "./CheckinWidget";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

it.each([
  ["compact", false, false],
  ["medium", true, false],
  ["expanded", true, true],
] as const)(
  "%s: question and energy outside compact, labelled faces when expanded",
  async (size, question, labels) => {
    const quickCheckin = vi.fn(async () => ({ mood: 4, energy: 3, at: null }));
    renderFramed("checkin", CheckinWidget, { api: fakeApi({ quickCheckin }), size });
    await vi.waitFor(() => expect(quickCheckin).toHaveBeenCalled());
    expect(screen.queryByText("How are you feeling right now?") !== null).toBe(question);
    expect(screen.getAllByRole("radio").length).toBe(question ? 10 : 5);
    expect(screen.queryByText("Good") !== null).toBe(labels);
  },
);
