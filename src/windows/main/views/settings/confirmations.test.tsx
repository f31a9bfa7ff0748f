// @vitest-environment jsdom
// The settings' confirmations and the keyboard: opening one takes the focus into it;
// closing one without confirming (its cancel, or Escape) gives the focus back to the
// control that opened it. The sign-out's has no cancel and stays until the view is left.
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { type ReactElement, useState } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import { strings, switchLocale } from "../../../../shared/strings";
import type { MainHub } from "../../context";
import { memoryKv } from "../../../../testing/hub/fakes";
import { DataSection } from "./DataSection";
import { GeneralSection } from "./GeneralSection";
import { TelegramLink } from "./TelegramLink";

vi.mock("../../../../shared/platform/shell-bridge", async (importOriginal) => ({
  ...(await importOriginal<object>()),
  isAutostartEnabled: vi.fn(async () => false),
}));

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

// The view keeps whether sign-out was asked, so that its confirmation outlives a change of section.
function SignOut({ shownAgain }: { shownAgain: number }) {
  const [asked, setAsked] = useState(false);
  return (
    <GeneralSection
      key={shownAgain}
      hub={{} as MainHub}
      serverUrl="http://127.0.0.1:8787"
      unpairAsked={asked}
      onAskUnpair={() => setAsked(true)}
    />
  );
}

const linked = { linked: true, chat: { name: "Dana" } };

interface Confirmation {
  name: string;
  show(): ReactElement;
  opener: () => string;
  /** The control that takes the focus when it opens. */
  inside(): HTMLElement;
  cancels: boolean;
}

const confirmations: Confirmation[] = [
  {
    name: "the sign-out",
    show: () => <SignOut shownAgain={0} />,
    opener: () => strings.unpair,
    inside: () => screen.getByRole("button", { name: strings.unpair }),
    cancels: false,
  },
  {
    name: "the account's deletion",
    show: () => <DataSection hub={{} as MainHub} api={{} as ApiClient} kv={memoryKv()} />,
    opener: () => strings.deleteAccount,
    inside: () => screen.getByLabelText(strings.deleteAccountPassword),
    cancels: true,
  },
  {
    name: "the messenger's unlinking",
    show: () => (
      <TelegramLink api={{ telegramStatus: vi.fn(async () => linked) } as unknown as ApiClient} connected />
    ),
    opener: () => strings.telegramUnlink,
    inside: () => screen.getByRole("button", { name: strings.telegramUnlink }),
    cancels: true,
  },
];

const openWithKeys = async ({ show, opener }: Confirmation) => {
  const user = userEvent.setup();
  render(show());
  (await screen.findByRole("button", { name: opener() })).focus();
  await user.keyboard("{Enter}");
  return user;
};

type User = ReturnType<typeof userEvent.setup>;

describe.each(confirmations)("$name's confirmation", (confirmation) => {
  it("takes the focus into it, described by its question", async () => {
    await openWithKeys(confirmation);
    const dialog = screen.getByRole("alertdialog");
    expect(document.activeElement).toBe(confirmation.inside());
    expect(dialog.contains(confirmation.inside())).toBe(true);
    expect(document.getElementById(dialog.getAttribute("aria-describedby") ?? "")?.textContent).toBeTruthy();
  });
});

describe.each(confirmations.filter((c) => c.cancels))("$name's confirmation", (confirmation) => {
  it.each([
    ["its cancel", (user: User) => user.click(screen.getByRole("button", { name: strings.cancel }))],
    ["Escape", (user: User) => user.keyboard("{Escape}")],
  ])("closes on %s and gives the focus back to what opened it", async (_, close) => {
    const user = await openWithKeys(confirmation);
    await close(user);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: confirmation.opener() }));
  });
});

describe("the sign-out's confirmation", () => {
  it("stays on Escape, and shown again with the section leaves the focus where it is", async () => {
    const user = userEvent.setup();
    const { rerender } = render(<SignOut shownAgain={0} />);
    (await screen.findByRole("button", { name: strings.unpair })).focus();
    await user.keyboard("{Enter}");
    await user.keyboard("{Escape}");
    expect(screen.getByRole("alertdialog")).toBeTruthy();
    screen.getByRole("button", { name: strings.unpair }).blur();
    rerender(<SignOut shownAgain={1} />);
    await act(async () => undefined);
    expect(screen.getByRole("alertdialog")).toBeTruthy();
    expect(document.activeElement).toBe(document.body);
  });
});
