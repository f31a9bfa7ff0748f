// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { type MutableRefObject, type ReactNode, useRef } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { HubState, MainRequest } from "../../../shared/hub-rpc";
import { createKvStore, type KvStore } from "../../../shared/platform/kv-store";
import { strings, switchLocale } from "../../../shared/strings";
import { fakeHubClient } from "../../../testing/command";
import { initialHubState } from "../../hub/state";
import type { MainHub } from "../context";
import type { CoachViewProps } from "../views/coach";
import type { TodayViewProps } from "../views/today";
import { freshRequestMemory, type RequestMemory } from "./main-request";
import { MainShell } from "./MainShell";
import { offlineNoticeAfterMs } from "./offline";

// The coach and today views report what the shell hands them.
const coachMessages: (string | null)[] = [];
const planSeqs: number[] = [];
// Set to make the today view throw while rendering.
let todayFails: Error | null = null;
vi.mock("../views/coach", () => ({
  CoachView: ({ coachMessage }: CoachViewProps) => {
    coachMessages.push(coachMessage);
    return <p>coach view</p>;
  },
}));
vi.mock("../views/today", () => ({
  TodayView: ({ planSeq }: TodayViewProps) => {
    if (todayFails) throw todayFails;
    planSeqs.push(planSeq);
    return <p>today view {planSeq}</p>;
  },
}));

// Parts of the window that throw while rendering when their flag is set; otherwise the real part.
const { fails, breakable } = vi.hoisted(() => {
  const fails = { bell: false, sidebar: false, palette: false, bar: false };
  const breakable =
    <P,>(part: keyof typeof fails, real: (props: P) => ReactNode) =>
    (props: P) => {
      if (fails[part]) throw new Error(`the ${part} broke`);
      return real(props);
    };
  return { fails, breakable };
});
vi.mock("./bell-slot", async (importOriginal) => ({
  BellSlot: breakable("bell", (await importOriginal<typeof import("./bell-slot")>()).BellSlot),
}));
vi.mock("./Sidebar", async (importOriginal) => ({
  Sidebar: breakable("sidebar", (await importOriginal<typeof import("./Sidebar")>()).Sidebar),
}));
vi.mock("../../../shared/command", async (importOriginal) => {
  const real = await importOriginal<typeof import("../../../shared/command")>();
  return { ...real, CommandBox: breakable("palette", real.CommandBox) };
});
vi.mock("../context", async (importOriginal) => {
  const real = await importOriginal<typeof import("../context")>();
  return { ...real, ActionBar: breakable("bar", real.ActionBar) };
});

// The break-down panel has its own tests; here only its place matters.
vi.mock("./BreakdownPanel", () => ({
  BreakdownPanel: ({ onClose }: { onClose(): void }) => (
    <button type="button" onClick={onClose}>
      Close
    </button>
  ),
}));

beforeAll(() => switchLocale("en"));
let kv: KvStore;
beforeEach(() => {
  localStorage.clear();
  kv = createKvStore();
  coachMessages.length = 0;
  planSeqs.length = 0;
  todayFails = null;
  for (const part of Object.keys(fails) as (keyof typeof fails)[]) fails[part] = false;
});
afterEach(cleanup);

function stateWith(patch: Partial<HubState> = {}): HubState {
  return { ...initialHubState(kv, new Date(), 0), paired: true, locale: "en", ...patch };
}

/** The shell as the page root holds it: rebuilt on a new key, with one memory of requests for the page. */
function Page({
  state,
  rebuild = 0,
  memory,
}: {
  state: HubState;
  rebuild?: number;
  memory?: MutableRefObject<RequestMemory>;
}) {
  const own = useRef(freshRequestMemory());
  const hub = useRef(fakeHubClient(state) as unknown as MainHub).current;
  return <MainShell key={rebuild} hub={hub} state={state} api={null} kv={kv} requests={memory ?? own} />;
}

// A request of the hub's first start unless it names another.
const request = (r: Omit<MainRequest, "run"> & { run?: string }) =>
  stateWith({ mainRequest: { run: "hub-1", ...r } });
// The sidebar's item; the settings view marks its own section the same way.
const current = () =>
  within(screen.getByRole("navigation", { name: strings.navLabel })).getByRole("button", { current: "page" })
    .textContent;

describe("the view shown", () => {
  it.each([
    ["reminders", "✅Tasks"],
    ["chat", "💬AI Coach"],
    ["nonsense", "🏠Home"],
  ])("a stored %s opens %s", (stored, item) => {
    kv.set("mainTab", stored);
    render(<Page state={stateWith()} />);
    expect(current()).toBe(item);
  });

  it("choosing an item makes it current and stores it", () => {
    render(<Page state={stateWith()} />);
    fireEvent.click(screen.getByRole("button", { name: "Notes" }));
    expect(current()).toBe("📝Notes");
    expect(kv.get("mainTab")).toBe("notes");
    expect(screen.getByRole("navigation", { name: "Navigation" })).toBeTruthy();
  });
});

describe("requests from the hub", () => {
  it("the same seq twice acts once; a lower seq is ignored", () => {
    const view = render(<Page state={request({ seq: 2, view: "tasks" })} />);
    expect(current()).toBe("✅Tasks");
    fireEvent.click(screen.getByRole("button", { name: "Home" }));
    view.rerender(<Page state={{ ...request({ seq: 2, view: "tasks" }), queued: 1 }} />);
    expect(current()).toBe("🏠Home");
    view.rerender(<Page state={request({ seq: 1, view: "notes" })} />);
    expect(current()).toBe("🏠Home");
  });

  it("an unknown view or none changes nothing, and counts as handled", () => {
    const view = render(<Page state={request({ seq: 1, view: "reminders" as never })} />);
    expect(current()).toBe("🏠Home");
    view.rerender(<Page state={request({ seq: 2 })} />);
    expect(current()).toBe("🏠Home");
  });

  it("a question opens the coach with it once; a rebuild before it was sent drops it", () => {
    const memory = { current: freshRequestMemory() };
    const state = request({ seq: 1, view: "coach", ask: "What next?" });
    const view = render(<Page state={state} memory={memory} />);
    expect(current()).toBe("💬AI Coach");
    expect(coachMessages.at(-1)).toBe("What next?");
    // A new language: the shell starts again, the request is not handled again.
    view.rerender(<Page state={{ ...state, locale: "he" }} rebuild={1} memory={memory} />);
    expect(coachMessages.at(-1)).toBeNull();
    expect(memory.current.last).toEqual({ run: "hub-1", seq: 1 });
  });

  it("the hub page loaded again by itself counts from 1: its requests are handled all the same", () => {
    const view = render(<Page state={request({ seq: 5, view: "tasks" })} />);
    expect(current()).toBe("✅Tasks");
    view.rerender(<Page state={stateWith()} />);
    view.rerender(<Page state={request({ seq: 1, view: "notes", run: "hub-2" })} />);
    expect(current()).toBe("📝Notes");
    view.rerender(<Page state={request({ seq: 2, view: "coach", ask: "What now?", run: "hub-2" })} />);
    expect(coachMessages.at(-1)).toBe("What now?");
  });

  it("a plan request opens today and starts the plan; a second one starts it again, after a rebuild too", () => {
    const memory = { current: freshRequestMemory() };
    const view = render(<Page state={request({ seq: 1, view: "today", plan: true })} memory={memory} />);
    expect(screen.getByText("today view 1")).toBeTruthy();
    view.rerender(<Page state={request({ seq: 2, view: "today", plan: true })} memory={memory} />);
    expect(screen.getByText("today view 2")).toBeTruthy();
    // A new language: the plan already made is not asked again, the next request plans anew.
    view.rerender(
      <Page state={request({ seq: 2, view: "today", plan: true })} rebuild={1} memory={memory} />,
    );
    expect(screen.getByText("today view 2")).toBeTruthy();
    view.rerender(
      <Page
        state={request({ seq: 1, view: "today", plan: true, run: "hub-2" })}
        rebuild={1}
        memory={memory}
      />,
    );
    expect(screen.getByText("today view 3")).toBeTruthy();
  });

  it("a handled request closes the palette", () => {
    const view = render(<Page state={stateWith()} />);
    // The trigger is named by what it shows, and says what it does as its description.
    const trigger = screen.getByRole("button", { name: `${strings.commandPlaceholder} Ctrl K` });
    expect(trigger.title).toBe(strings.commandOpen);
    fireEvent.click(trigger);
    expect(screen.getByRole("dialog", { name: "Open the command bar" })).toBeTruthy();
    view.rerender(<Page state={request({ seq: 1, view: "focus" })} />);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(current()).toBe("🎯Focus");
  });
});

describe("shortcuts", () => {
  it("Control+digit opens that view and Control+K the palette, from a text field too", () => {
    render(<Page state={stateWith()} />);
    fireEvent.keyDown(window, { key: "3", code: "Digit3", ctrlKey: true });
    expect(current()).toBe("🎯Focus");
    fireEvent.keyDown(window, { key: "9", code: "Digit9", metaKey: true });
    expect(current()).toBe("⚙️Settings");
    fireEvent.keyDown(window, { key: "ל", code: "KeyK", ctrlKey: true });
    const field = screen.getByRole("dialog").querySelector("input")!;
    expect(document.activeElement).toBe(field);
    // The field's own handling does not swallow the shortcut.
    field.addEventListener("keydown", (e) => e.stopPropagation());
    fireEvent.keyDown(field, { key: "4", code: "Digit4", ctrlKey: true });
    expect(current()).toBe("✅Tasks");
  });

  it("Escape in the command line and a press on the overlay close the palette", () => {
    render(<Page state={stateWith()} />);
    fireEvent.keyDown(window, { key: "k", code: "KeyK", ctrlKey: true });
    fireEvent.keyDown(screen.getByRole("dialog").querySelector("input")!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.keyDown(window, { key: "k", code: "KeyK", ctrlKey: true });
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(screen.queryByRole("dialog")).not.toBeNull();
    fireEvent.mouseDown(document.querySelector(".palette-overlay")!);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the way past the sidebar", () => {
  it("the skip link is the first stop and takes the focus to the view's heading; the palette puts it and the window out of reach", () => {
    kv.set("mainTab", "notes");
    render(<Page state={stateWith()} />);
    const skip = screen.getByRole("link", { name: strings.skipToContent });
    expect(document.querySelector("a, button")).toBe(skip);
    fireEvent.click(skip);
    expect(document.activeElement).toBe(within(screen.getByRole("main")).getAllByRole("heading")[0]);
    fireEvent.keyDown(window, { key: "k", code: "KeyK", ctrlKey: true });
    for (const behind of [
      skip,
      screen.getByRole("navigation", { hidden: true }),
      screen.getByRole("main", { hidden: true }),
    ])
      expect(behind.closest("[inert]"), behind.tagName).not.toBeNull();
  });
});

describe("break-down requests", () => {
  it("a new request brings the tasks view without storing it; closing tells the hub", async () => {
    kv.set("mainTab", "notes");
    const hub = fakeHubClient() as unknown as MainHub;
    const memory = { current: freshRequestMemory() };
    const shell = (state: HubState) => (
      <MainShell hub={hub} state={state} api={null} kv={kv} requests={memory} />
    );
    const view = render(shell(stateWith({ breakdownRequest: { taskId: "T1", title: "Pack" } })));
    expect(current()).toBe("✅Tasks");
    expect(kv.get("mainTab")).toBe("notes");
    // The user may go elsewhere; the same request does not pull them back.
    fireEvent.click(screen.getByRole("button", { name: "AI Coach" }));
    view.rerender(shell(stateWith({ breakdownRequest: { taskId: "T1", title: "Pack" }, queued: 2 })));
    expect(current()).toBe("💬AI Coach");
    expect(document.querySelector("main")!.className).toBe("view");
    view.rerender(shell(stateWith({ breakdownRequest: { taskId: "T2", title: "Move" } })));
    expect(current()).toBe("✅Tasks");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Close" })));
    expect(hub.setBreakdownRequest).toHaveBeenCalledWith(null);
  });

  it("a request standing when the shell is built again (a new language) leaves the view where it is", () => {
    const memory = { current: freshRequestMemory() };
    const standing = stateWith({ breakdownRequest: { taskId: "T1", title: "Pack" } });
    const view = render(<Page state={standing} memory={memory} />);
    expect(current()).toBe("✅Tasks");
    fireEvent.click(screen.getByRole("button", { name: "Notes" }));
    view.rerender(<Page state={{ ...standing, locale: "he" }} rebuild={1} memory={memory} />);
    expect(current()).toBe("📝Notes");
  });

  it("the coach fills the window when no panel stands above it", () => {
    kv.set("mainTab", "coach");
    render(<Page state={stateWith()} />);
    expect(document.querySelector("main")!.className).toBe("view view-fill");
  });
});

describe("a view that fails to render", () => {
  it("fails alone: the shell keeps working, the console says why, and the view reloads", () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    todayFails = new Error("today broke");
    kv.set("mainTab", "today");
    render(<Page state={stateWith()} />);
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain(strings.renderFailed);
    expect(logged).toHaveBeenCalledWith(
      "korvane: the today view failed while rendering",
      todayFails,
      expect.anything(),
    );

    // The sidebar, the shortcuts and the palette still work.
    fireEvent.click(screen.getByRole("button", { name: "Notes" }));
    expect(current()).toBe("📝Notes");
    fireEvent.keyDown(window, { key: "2", code: "Digit2", ctrlKey: true });
    expect(current()).toBe("🗓️Today");
    fireEvent.keyDown(window, { key: "k", code: "KeyK", ctrlKey: true });
    expect(screen.getByRole("dialog", { name: "Open the command bar" })).toBeTruthy();
    fireEvent.keyDown(screen.getByRole("dialog").querySelector("input")!, { key: "Escape" });

    // Once the fault is gone, the reload button shows the view again.
    todayFails = null;
    fireEvent.click(within(screen.getByRole("alert")).getByRole("button", { name: strings.reloadView }));
    expect(screen.getByText("today view 0")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
    logged.mockRestore();
  });

  it("shows its message in the page's language", () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    todayFails = new Error("today broke");
    kv.set("mainTab", "today");
    switchLocale("he");
    try {
      render(<Page state={stateWith({ locale: "he" })} />);
      expect(screen.getByRole("alert").textContent).toContain("משהו השתבש כאן.");
    } finally {
      switchLocale("en");
      logged.mockRestore();
    }
  });
});

describe("a part of the window that fails to render", () => {
  it.each<[string, keyof typeof fails]>([
    ["the notification bell", "bell"],
    ["the sidebar", "sidebar"],
    ["the undo bar", "bar"],
    ["the command palette", "palette"],
  ])("%s fails alone: the view stays and the window keeps working", (name, part) => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fails[part] = true;
    kv.set("mainTab", "coach");
    try {
      render(<Page state={stateWith()} />);
      if (part === "palette") fireEvent.keyDown(window, { key: "k", code: "KeyK", ctrlKey: true });
      const failed = screen
        .getAllByRole("alert")
        .filter((a) => a.textContent?.includes(strings.renderFailed));
      expect(failed).toHaveLength(1);
      expect(logged).toHaveBeenCalledWith(
        `korvane: ${name} failed while rendering`,
        expect.any(Error),
        expect.anything(),
      );
      expect(screen.getByText("coach view")).toBeTruthy();
      fireEvent.keyDown(window, { key: "2", code: "Digit2", ctrlKey: true });
      expect(screen.getByText("today view 0")).toBeTruthy();
      // Once the fault is gone, its reload shows the part again.
      fails[part] = false;
      fireEvent.click(within(failed[0] as HTMLElement).getByRole("button", { name: strings.reloadView }));
      expect(screen.queryAllByRole("alert").some((a) => a.textContent?.includes(strings.renderFailed))).toBe(
        false,
      );
    } finally {
      logged.mockRestore();
    }
  });
});

describe("the offline line", () => {
  afterEach(() => vi.useRealTimers());
  const offlineLine = () => screen.getAllByRole("status").find((s) => s.classList.contains("offline-notice"));
  const live = (connected: boolean, downSince: Date | null) => ({
    ...stateWith().live,
    connected,
    downSince: downSince?.toISOString() ?? null,
  });

  it("shows plainly while the connection is down, after a short grace, and only while it lasts", () => {
    vi.useFakeTimers();
    const lost = new Date();
    const view = render(<Page state={stateWith({ live: live(false, lost) })} />);
    // The first connection at start, or a quick reconnection, shows nothing.
    expect(offlineLine()).toBeUndefined();
    act(() => vi.advanceTimersByTime(offlineNoticeAfterMs));
    expect(offlineLine()?.textContent).toBe("No connection to the server. Reconnecting…");
    view.rerender(<Page state={stateWith({ live: live(true, null) })} />);
    expect(offlineLine()).toBeUndefined();
  });

  it("a window opened during a long outage says so at once", () => {
    render(<Page state={stateWith({ live: live(false, new Date(Date.now() - 60_000)) })} />);
    expect(offlineLine()?.textContent).toBe("No connection to the server. Reconnecting…");
  });
});
