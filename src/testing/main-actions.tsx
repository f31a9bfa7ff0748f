// What the main window's component tests share: an action context that runs
// changes against a fake server client the way the main window does, and the
// reminder controls' fake client.
import { render } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { vi } from "vitest";
import type { ApiClient } from "../shared/api";
import type { Reminder } from "../shared/model";
import { ActionContext, type Change } from "../windows/main/context";

export function fakeApi(reminders: Reminder[] = []) {
  return {
    reminders: vi.fn(async () => ({ items: reminders })),
    ack: vi.fn(async (_id: string, _body: unknown) => reminders[0]),
    updateReminder: vi.fn(async (_id: string, _patch: unknown) => reminders[0]),
    startFocus: vi.fn(async (_body: unknown) => ({})),
  };
}

export type FakeApi = ReturnType<typeof fakeApi>;

/** `performAction` as the main window runs it, on a fake client: a failing change yields false. */
export function performActionOn(api: object) {
  return vi.fn(async (change: Change) => {
    try {
      await change(api as unknown as ApiClient);
      return true;
    } catch {
      return false;
    }
  });
}

/** Renders with an action context whose changes run on `api`; a failing change yields false. */
export function renderWithActions(ui: ReactElement, api: FakeApi, snoozeShortMin = 15) {
  const performAction = performActionOn(api);
  const value = { performAction, showNotice: vi.fn(), snoozeShortMin };
  // As a wrapper, so that a rerender keeps the context.
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ActionContext.Provider value={value}>{children}</ActionContext.Provider>
  );
  const result = render(ui, { wrapper });
  return { ...result, performAction };
}

/** A promise the test settles by hand. */
export function deferred<T = unknown>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
