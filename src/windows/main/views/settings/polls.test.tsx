// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, type IssuedLinkCode, NetworkError } from "../../../../shared/api";
import { isolate, strings, switchLocale } from "../../../../shared/strings";
import { CalendarSection, calendarPollMs, calendarWaitMs } from "./CalendarSection";
import { TelegramLink, telegramPollMs } from "./TelegramLink";

vi.mock("../../../../shared/platform/shell-bridge", async (importOriginal) => ({
  ...(await importOriginal<object>()),
  openUrl: vi.fn(async () => undefined),
}));

beforeAll(() => switchLocale("en"));
beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse("2026-12-16T10:00:00Z") });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const flush = () => act(async () => undefined);
const notLinked = { linked: false, chat: null };

function telegramApi() {
  return {
    telegramStatus: vi.fn(async () => notLinked),
    telegramLink: vi.fn(
      async (): Promise<IssuedLinkCode> => ({
        code: "K7Q2",
        link: null,
        expiresAt: "2026-12-16T10:10:00Z",
        issuedAt: null,
      }),
    ),
    telegramUnlink: vi.fn(async () => notLinked),
  };
}

describe("the messenger link's poll", () => {
  it("asks every 3 s while a code is shown, ends when the code expires and offers a new one", async () => {
    const api = telegramApi();
    render(<TelegramLink api={api as unknown as ApiClient} connected />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.telegramLink }));
    await flush();
    expect(screen.getByText(strings.telegramHowTo("K7Q2", 10))).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(telegramPollMs * 2));
    expect(api.telegramStatus).toHaveBeenCalledTimes(3);
    await act(async () => vi.advanceTimersByTime(10 * 60_000));
    const asked = api.telegramStatus.mock.calls.length;
    expect(screen.getByText(strings.telegramExpired)).toBeTruthy();
    expect(screen.getByRole("button", { name: strings.telegramNewCode })).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(telegramPollMs * 5));
    expect(api.telegramStatus).toHaveBeenCalledTimes(asked);
  });

  it("judges the code's life by the server's clock: a clock ahead by its life keeps it for its ten minutes", async () => {
    const api = telegramApi();
    // The server issued the code ten minutes before this computer's "now".
    const issuedAt = Date.now() - 10 * 60_000;
    api.telegramLink.mockResolvedValue({
      code: "K7Q2",
      link: null,
      expiresAt: new Date(issuedAt + 10 * 60_000).toISOString(),
      issuedAt,
    });
    render(<TelegramLink api={api as unknown as ApiClient} connected />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.telegramLink }));
    await flush();
    await act(async () => vi.advanceTimersByTime(telegramPollMs * 3));
    expect(screen.getByText(strings.telegramHowTo("K7Q2", 10))).toBeTruthy();
    expect(screen.queryByText(strings.telegramExpired)).toBeNull();
    expect(api.telegramStatus).toHaveBeenCalledTimes(4);
  });

  it("stops when the control goes", async () => {
    const api = telegramApi();
    const { unmount } = render(<TelegramLink api={api as unknown as ApiClient} connected />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.telegramLink }));
    await flush();
    unmount();
    await act(async () => vi.advanceTimersByTime(telegramPollMs * 5));
    expect(api.telegramStatus).toHaveBeenCalledTimes(1);
  });

  it("the status loads again when the connection comes back", async () => {
    const api = telegramApi();
    api.telegramStatus.mockRejectedValueOnce(new Error("offline"));
    const control = (connected: boolean) => (
      <TelegramLink api={api as unknown as ApiClient} connected={connected} />
    );
    const { rerender } = render(control(true));
    await flush();
    expect(screen.queryByText(strings.telegramNotLinked)).toBeNull();
    rerender(control(false));
    rerender(control(true));
    await flush();
    expect(screen.getByText(strings.telegramNotLinked)).toBeTruthy();
    expect(api.telegramStatus).toHaveBeenCalledTimes(2);
  });

  it("a linked status drops the code and the waiting line", async () => {
    const api = telegramApi();
    render(<TelegramLink api={api as unknown as ApiClient} connected />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.telegramLink }));
    await flush();
    api.telegramStatus.mockResolvedValue({
      linked: true,
      chat: { name: "Dana", linkedAt: "2026-12-16T10:01:00Z" },
    } as never);
    await act(async () => vi.advanceTimersByTime(telegramPollMs));
    expect(screen.getByText(strings.telegramLinkedTo(isolate("Dana")))).toBeTruthy();
    expect(screen.queryByText(strings.telegramWaiting)).toBeNull();
  });
});

describe("the messenger link's changes", () => {
  it("a code that could not be made says why, and the button is locked while it is asked for", async () => {
    const api = telegramApi();
    let fail: (err: unknown) => void = () => undefined;
    api.telegramLink.mockImplementation(() => new Promise((_, reject) => (fail = reject)));
    render(<TelegramLink api={api as unknown as ApiClient} connected />);
    await flush();
    const link = screen.getByRole("button", { name: strings.telegramLink });
    fireEvent.click(link);
    fireEvent.click(link);
    expect(link.hasAttribute("disabled")).toBe(true);
    expect(api.telegramLink).toHaveBeenCalledTimes(1);
    await act(async () => fail(new NetworkError("down")));
    expect(screen.getByRole("alert").textContent).toBe(strings.notSaved.offline);
    expect(link.hasAttribute("disabled")).toBe(false);
  });

  const unlinkAnswers: [
    string,
    () => Promise<typeof notLinked>,
    "telegramLink" | "telegramUnlink",
    () => string,
  ][] = [
    ["took", async () => notLinked, "telegramLink", () => ""],
    [
      "refused",
      async () => Promise.reject(new ApiError(409, "CONFLICT", "no")),
      "telegramUnlink",
      () => strings.notSaved.refused,
    ],
  ];
  it.each(unlinkAnswers)(
    "an unlink the server %s gives the focus to the button in its place",
    async (_, unlink, focused, failure) => {
      const api = telegramApi();
      api.telegramStatus.mockResolvedValue({ linked: true, chat: null });
      api.telegramUnlink.mockImplementation(unlink);
      render(<TelegramLink api={api as unknown as ApiClient} connected />);
      await flush();
      fireEvent.click(screen.getByRole("button", { name: strings.telegramUnlink }));
      const inside = screen.getByRole("alertdialog");
      fireEvent.click(within(inside).getByRole("button", { name: strings.telegramUnlink }));
      await flush();
      expect(document.activeElement).toBe(screen.getByRole("button", { name: strings[focused] }));
      expect(screen.getByRole("alert").textContent).toBe(failure());
    },
  );
});

describe("the calendar's poll", () => {
  const notConnected = { configured: true, connected: false, lastSyncAt: null, lastError: null };

  it("after Connect asks every 3 s and gives up after 5 minutes", async () => {
    const api = {
      calendarStatus: vi.fn(async () => notConnected),
      calendarConnect: vi.fn(async () => ({ url: "http://127.0.0.1/sim/calendar/consent?state=x" })),
    };
    render(<CalendarSection api={api as unknown as ApiClient} reloadKey={0} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.calendarConnect }));
    await flush();
    expect(screen.getByText(strings.calendarWaiting)).toBeTruthy();
    const before = api.calendarStatus.mock.calls.length;
    for (let i = 0; i < 3; i++) await act(async () => vi.advanceTimersByTime(calendarPollMs));
    expect(api.calendarStatus.mock.calls.length).toBe(before + 3);
    await act(async () => vi.advanceTimersByTime(calendarWaitMs));
    await flush();
    expect(screen.getByText(strings.calendarNotConnected)).toBeTruthy();
    const after = api.calendarStatus.mock.calls.length;
    await act(async () => vi.advanceTimersByTime(calendarPollMs * 5));
    expect(api.calendarStatus.mock.calls.length).toBe(after);
  });

  it("a change that failed says why", async () => {
    const connected = { configured: true, connected: true, lastSyncAt: null, lastError: null };
    const api = {
      calendarStatus: vi.fn(async () => connected),
      calendarSync: vi.fn(async () => Promise.reject(new ApiError(502, "BAD_GATEWAY", "no"))),
    };
    render(<CalendarSection api={api as unknown as ApiClient} reloadKey={0} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.calendarSyncNow }));
    await flush();
    expect(screen.getByRole("alert").textContent).toBe(strings.notSaved.server);
  });

  it("an approval address that is not a web page is not opened", async () => {
    const { openUrl } = await import("../../../../shared/platform/shell-bridge");
    const api = {
      calendarStatus: vi.fn(async () => notConnected),
      calendarConnect: vi.fn(async () => ({ url: "file:///etc/passwd" })),
    };
    render(<CalendarSection api={api as unknown as ApiClient} reloadKey={0} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: strings.calendarConnect }));
    await flush();
    expect(screen.getByRole("alert").textContent).toBe(strings.calendarBadUrl);
    expect(openUrl).not.toHaveBeenCalledWith("file:///etc/passwd");
  });
});
