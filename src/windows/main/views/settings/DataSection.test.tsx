// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../../shared/api";
import { RpcError } from "../../../../shared/hub-rpc";
import { strings, switchLocale } from "../../../../shared/strings";
import { draftBook } from "../../../../shared/platform/drafts";
import { memoryKv } from "../../../../testing/hub/fakes";
import type { MainHub } from "../../context";
import { DataSection } from "./DataSection";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

function deleteWith(
  deleteAccount: () => Promise<void>,
  unpair: () => Promise<void>,
  kv = memoryKv({ accountId: "account-A", deviceId: "device-A" }),
) {
  const hub = { unpair: vi.fn(unpair) };
  render(
    <DataSection hub={hub as unknown as MainHub} api={{ deleteAccount } as unknown as ApiClient} kv={kv} />,
  );
  fireEvent.click(screen.getByRole("button", { name: strings.deleteAccount }));
  fireEvent.change(screen.getByLabelText(strings.deleteAccountPassword), { target: { value: "secret" } });
  return {
    hub,
    confirm: () =>
      act(
        async () => void fireEvent.click(screen.getByRole("button", { name: strings.deleteAccountConfirm })),
      ),
  };
}

describe("deleting the account", () => {
  it("once the server deleted it, a sign-out here that fails still says the account is deleted", async () => {
    const { hub, confirm } = deleteWith(
      async () => undefined,
      async () => Promise.reject(new RpcError("error")),
    );
    await confirm();
    expect(hub.unpair).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("status").textContent).toBe("Your account is deleted.");
    expect(screen.getByRole("alert").textContent).toBe("");
    expect(screen.queryByRole("button", { name: strings.deleteAccountConfirm })).toBeNull();
  });

  it("takes the account's unsent text with it, and no other account's", async () => {
    const coach = { key: "drafts", place: "coach" };
    const widget = { key: "captureWidgetDraft", place: "capture" };
    const kv = memoryKv({ accountId: "account-B", deviceId: "device-B" });
    draftBook(kv).write(coach, "b's question");
    kv.set("accountId", "account-A");
    kv.set("deviceId", "device-A");
    draftBook(kv).write(coach, "a's question");
    draftBook(kv).write(widget, "a's line");
    const { confirm } = deleteWith(
      async () => undefined,
      async () => undefined,
      kv,
    );
    await confirm();
    expect(draftBook(kv).read(coach)).toBeNull();
    expect(draftBook(kv).read(widget)).toBeNull();
    kv.set("accountId", "account-B");
    expect(draftBook(kv).read(coach)).toBe("b's question");
  });

  it.each([
    ["a wrong password", new ApiError(401, "INVALID_CREDENTIALS", "no"), "Wrong password."],
    ["no connection", new NetworkError("down"), "Not saved: there was no connection to the server"],
    ["a server failure", new ApiError(503, "UNAVAILABLE", "no"), "Not saved: the server had a problem"],
    ["a failure of this computer", new Error("bug"), "That didn’t work"],
  ])("%s keeps the account, the confirmation and the sign-in", async (_, err, text) => {
    const { hub, confirm } = deleteWith(
      async () => Promise.reject(err),
      async () => undefined,
    );
    await confirm();
    expect(hub.unpair).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.getByRole("button", { name: strings.deleteAccountConfirm })).toBeTruthy();
  });
});
