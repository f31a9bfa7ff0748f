// @vitest-environment jsdom
import { cleanup, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import { switchLocale } from "../../../../shared/strings";
import { renderWithActions } from "../../../../testing/main-actions";
import type { MainHub } from "../../context";
import { AccountSection } from "./AccountSection";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

describe("the account section", () => {
  it("a user that could not be loaded loads again when the connection comes back", async () => {
    const me = vi
      .fn()
      .mockRejectedValueOnce(new Error("no connection"))
      .mockResolvedValue({ email: "dana@example.com", emailVerified: true });
    const api = { me } as unknown as ApiClient;
    const ui = (connected: boolean) => (
      <AccountSection hub={{} as MainHub} api={api} locale="en" connected={connected} />
    );
    const view = renderWithActions(ui(true), api as never);
    await waitFor(() => expect(me).toHaveBeenCalledTimes(1));
    expect(screen.queryByText("dana@example.com")).toBeNull();
    view.rerender(ui(false));
    view.rerender(ui(true));
    expect(await screen.findByText("dana@example.com")).toBeTruthy();
  });
});
