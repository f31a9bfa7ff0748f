// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { FetchFn, FetchReply } from "../../../shared/api";
import { createKvStore, type KvStore } from "../../../shared/platform/kv-store";
import { type Dictionary, switchLocale } from "../../../shared/strings";
import { en } from "../../../shared/strings/en";
import { he } from "../../../shared/strings/he";
import { deferred } from "../../../testing/hub-rpc";
import { SignInScreen } from "./SignInScreen";
import { liveText } from "../../../testing/live-text";

beforeAll(() => switchLocale("en"));
let kv: KvStore;
beforeEach(() => {
  localStorage.clear();
  kv = createKvStore();
});
afterEach(cleanup);

const token = "t".repeat(48);
const deviceId = "01HZX3K9Q80000000000000007";
const authResult = {
  user: {
    id: "01HZX3K9Q80000000000000001",
    email: "dana@example.com",
    name: null,
    locale: "en",
    plan: "free",
    emailVerified: false,
    createdAt: "2026-12-16T10:00:00Z",
  },
  deviceId,
  token,
};

const reply = (status: number, body: unknown): FetchReply => ({
  status,
  ok: status >= 200 && status < 300,
  text: async () => (typeof body === "string" ? body : JSON.stringify(body)),
});

function setUp(answer: (url: string, body: unknown) => FetchReply | Promise<FetchReply>) {
  const sent: { url: string; body: unknown }[] = [];
  const fetch: FetchFn = vi.fn(async (url, init) => {
    const body = init.body === undefined ? undefined : JSON.parse(init.body);
    sent.push({ url, body });
    return answer(url, body);
  });
  const storeToken = vi.fn(async () => undefined);
  const onSignedIn = vi.fn(async () => undefined);
  const hub = { setLocale: vi.fn(async () => undefined) };
  const screenOf = () => (
    <SignInScreen kv={kv} hub={hub} onSignedIn={onSignedIn} services={{ fetch, storeToken }} />
  );
  const view = render(screenOf());
  /** The page renders again, as after a change of language. */
  const renderAgain = () => view.rerender(screenOf());
  return { sent, storeToken, onSignedIn, hub, user: userEvent.setup(), renderAgain };
}

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const submit = () => fireEvent.submit(document.querySelector("form")!);

describe("signing in", () => {
  it("stores the token, then the address, the device and the account, then hands over", async () => {
    const { sent, storeToken, onSignedIn, user } = setUp(() => reply(200, authResult));
    // The account is known before any view shows: its drafts are offered by it.
    let accountAtHandOver: string | null = null;
    onSignedIn.mockImplementation(async () => {
      accountAtHandOver = kv.get("accountId");
    });
    expect(field("Server address").value).toBe("http://127.0.0.1:8787");
    await user.clear(field("Server address"));
    await user.type(field("Server address"), "localhost:9000/app");
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "secret");
    await user.click(screen.getByRole("button", { name: "Sign in" }));
    await waitFor(() => expect(onSignedIn).toHaveBeenCalled());
    expect(sent).toEqual([
      {
        url: "http://localhost:9000/api/v1/auth/sign-in",
        body: {
          email: "dana@example.com",
          password: "secret",
          deviceName: expect.stringMatching(/^Desktop \(/),
          deviceKind: "desktop",
        },
      },
    ]);
    expect(storeToken).toHaveBeenCalledWith(token);
    expect([kv.get("serverUrl"), kv.get("deviceId"), kv.get("onboarding")]).toEqual([
      "http://localhost:9000",
      deviceId,
      null,
    ]);
    expect(accountAtHandOver).toBe(authResult.user.id);
  });

  it("a wrong password shows its text and keeps the fields", async () => {
    const { user } = setUp(() => reply(401, { error: { code: "INVALID_CREDENTIALS", message: "no" } }));
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "wrong");
    await user.click(screen.getByRole("button", { name: "Sign in" }));
    expect(await liveText("alert")).toBe("The email or password is wrong.");
    expect(field("Password").value).toBe("wrong");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Sign in" }).disabled).toBe(false);
  });

  it("sends once: a second submit while the first runs does nothing", async () => {
    const held = deferred<FetchReply>();
    const { sent } = setUp(() => held.promise);
    fireEvent.change(field("Email"), { target: { value: "dana@example.com" } });
    fireEvent.change(field("Password"), { target: { value: "secret" } });
    submit();
    submit();
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Sign in" }).disabled).toBe(true);
    await act(async () => held.resolve(reply(401, { error: { code: "INVALID_CREDENTIALS", message: "" } })));
    expect(sent).toHaveLength(1);
  });

  it.each([["ftp://example.com"], ["   "]])(
    "the address %j is refused before anything is sent",
    async (address) => {
      const { sent } = setUp(() => reply(200, authResult));
      fireEvent.change(field("Server address"), { target: { value: address } });
      fireEvent.change(field("Email"), { target: { value: "dana@example.com" } });
      fireEvent.change(field("Password"), { target: { value: "secret" } });
      submit();
      expect(await liveText("alert")).toMatch(/^That address isn’t valid\./);
      expect(sent).toHaveLength(0);
    },
  );
});

describe("creating an account", () => {
  it("marks the setup pending and sends the page's language, without a name of blanks", async () => {
    const { sent, onSignedIn, user } = setUp(() => reply(201, authResult));
    await user.click(screen.getByRole("button", { name: "I don’t have an account" }));
    expect(screen.getByRole("heading", { name: "Sign up" })).toBeTruthy();
    await user.type(field("Name (optional)"), "   ");
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "long enough");
    await user.click(screen.getByRole("button", { name: "Create account" }));
    await waitFor(() => expect(onSignedIn).toHaveBeenCalled());
    expect(sent[0]!.body).toEqual({
      email: "dana@example.com",
      password: "long enough",
      deviceName: expect.any(String),
      deviceKind: "desktop",
      locale: "en",
    });
    expect(kv.get("onboarding")).toBe("pending");
  });

  it("a taken e-mail and a refused form have their own texts", async () => {
    let answer = reply(409, { error: { code: "EMAIL_TAKEN", message: "" } });
    const { user } = setUp(() => answer);
    await user.click(screen.getByRole("button", { name: "I don’t have an account" }));
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "long enough");
    submit();
    expect(await liveText("alert")).toBe("There’s already an account with this email. You can sign in.");
    answer = reply(422, { error: { code: "VALIDATION", message: "" } });
    submit();
    await waitFor(() =>
      expect(screen.getByRole("alert").textContent).toBe(
        "Check the email and the password (at least 8 characters).",
      ),
    );
  });
});

describe("modes", () => {
  it("a link clears the messages and the password, and keeps the other fields", async () => {
    const { user } = setUp(() => reply(401, { error: { code: "INVALID_CREDENTIALS", message: "" } }));
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "typed for sign-in");
    submit();
    await waitFor(() => expect(screen.getByRole("alert").textContent).not.toBe(""));
    await user.click(screen.getByRole("button", { name: "I don’t have an account" }));
    expect(screen.getByRole("alert").textContent).toBe("");
    expect(field("Email").value).toBe("dana@example.com");
    expect(field("Password").value).toBe("");
  });

  it("forgot, then reset with the code, then back to sign-in", async () => {
    const { sent, user } = setUp(() => reply(204, ""));
    await user.type(field("Email"), "dana@example.com");
    await user.type(field("Password"), "old one");
    await user.click(screen.getByRole("button", { name: "Forgot password" }));
    expect(screen.queryByLabelText("Password")).toBeNull();
    await user.click(screen.getByRole("button", { name: "Email me a code" }));
    expect(await liveText("status")).toBe("If there’s an account with this email, we sent it a code.");
    expect(screen.getByRole("heading", { name: "New password" })).toBeTruthy();
    expect(field("Email").value).toBe("dana@example.com");
    // The old password is never carried into the new one.
    expect(field("New password (at least 8 characters)").value).toBe("");
    await user.type(field("The code from the email"), "123456");
    await user.type(field("New password (at least 8 characters)"), "brand new pass");
    await user.click(screen.getByRole("button", { name: "Save the password" }));
    expect(await liveText("status")).toBe("Password updated. You can sign in.");
    expect(screen.getByRole("heading", { name: "Sign in" })).toBeTruthy();
    expect(field("Password").value).toBe("");
    expect(field("Email").value).toBe("dana@example.com");
    expect(sent.map((s) => [s.url.replace(/^.*\/api\/v1/, ""), s.body])).toEqual([
      ["/auth/forgot-password", { email: "dana@example.com" }],
      ["/auth/reset-password", { email: "dana@example.com", code: "123456", password: "brand new pass" }],
    ]);
  });

  it("the other language's link asks the hub to switch", async () => {
    const { hub, user } = setUp(() => reply(200, authResult));
    await user.click(screen.getByRole("button", { name: "עברית" }));
    expect(hub.setLocale).toHaveBeenCalledWith("he");
  });
});

describe("a change of language on the screen", () => {
  afterEach(() => switchLocale("en"));

  it.each<[string, "alert" | "status", (d: Dictionary) => string, () => void]>([
    ["a failed sign-in", "alert", (d) => d.authWrongPassword, () => undefined],
    [
      "an address that is not valid",
      "alert",
      (d) => d.pairBadUrl,
      () => fireEvent.change(field("Server address"), { target: { value: "ftp://example.com" } }),
    ],
    [
      "a code sent",
      "status",
      (d) => d.authCodeSent,
      () => fireEvent.click(screen.getByRole("button", { name: "Forgot password" })),
    ],
  ])("%s is said again in the new language", async (_, role, text, before) => {
    const { renderAgain } = setUp((url) =>
      url.endsWith("/forgot-password")
        ? reply(204, "")
        : reply(401, { error: { code: "INVALID_CREDENTIALS", message: "no" } }),
    );
    before();
    fireEvent.change(field("Email"), { target: { value: "dana@example.com" } });
    if (screen.queryByLabelText("Password")) fireEvent.change(field("Password"), { target: { value: "x" } });
    submit();
    expect(await liveText(role)).toBe(text(en));
    switchLocale("he");
    renderAgain();
    expect(screen.getByRole(role).textContent).toBe(text(he));
  });
});
