// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { HubState } from "../../shared/hub-rpc";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import type { WidgetKind } from "../../shared/widgets";
import { hubState, live, summary } from "../../testing/widget/fixtures";
import { fakeApi, fakeHub } from "../../testing/widget/framed";
import { WidgetApp, type WidgetWindow } from "./WidgetApp";
import { ulid } from "../../testing/model-fixtures";
import { strings } from "../../shared/strings";
import { forgetAccount } from "../../shared/platform/account-store";
import { memoryKv } from "../../testing/hub/fakes";
import userEvent from "@testing-library/user-event";

// The check-in widget throws while rendering until `checkinFails` is cleared.
let checkinFails = true;
vi.mock("./checkin/CheckinWidget", () => ({
  CheckinWidget: () => {
    if (checkinFails) throw new Error("check-in broke");
    return <p>check-in widget</p>;
  },
}));

let shell: FakeShell;
beforeAll(() => {
  shell = installFakeShell({ label: "widget-today" });
});
afterAll(() => shell.uninstall());
afterEach(cleanup);

const broadcast = (state: HubState) =>
  act(async () => shell.deliver({ kind: "event", event: "hub:state", payload: state, target: null }));

function setup(kind: WidgetKind, first: HubState | null, useClient = () => null, kv = memoryKv()) {
  const hub = fakeHub();
  hub.getState.mockImplementation(() => (first ? Promise.resolve(first) : new Promise(() => undefined)));
  const window: WidgetWindow = {
    watchMoves: vi.fn(() => vi.fn()),
    zoom: vi.fn(async () => undefined),
    startDragging: vi.fn(async () => undefined),
    setOpacity: vi.fn(async () => undefined),
  };
  const view = render(<WidgetApp kind={kind} hub={hub} window={window} useClient={useClient} kv={kv} />);
  return { hub, window, view };
}

describe("the widget page", () => {
  it("shows nothing until the hub's first state, then the kind in the hub's locale", async () => {
    const { view, window } = setup("today", null);
    expect(view.container.innerHTML).toBe("");
    expect(window.watchMoves).toHaveBeenCalled();
    await broadcast(hubState({ locale: "en" }));
    expect(screen.getByRole("button", { name: "Today" })).toBeTruthy();
    expect(document.title).toBe("Today");
    expect(document.documentElement.dir).toBe("ltr");
    await broadcast(hubState({ locale: "he" }));
    expect(document.documentElement.dir).toBe("rtl");
    expect(document.title).not.toBe("Today");
  });

  // A server client loads zod and every schema into the page: only the kinds that call the server make one.
  it.each([
    ["today", true],
    ["focus", true],
    ["checkin", true],
    ["reminder", true],
    ["nownext", false],
    ["capture", false],
    ["braindump", false],
  ] as const)("asks for a server client for %s once signed in: %s", async (kind, wanted) => {
    checkinFails = false;
    const useClient = vi.fn(() => null);
    setup(kind, hubState({ paired: true }), useClient);
    await broadcast(hubState({ paired: true }));
    expect(useClient).toHaveBeenLastCalledWith(wanted);
    checkinFails = true;
  });

  it("follows the configured size and the opacity, which goes to the whole window from the first state on", async () => {
    const { view, window } = setup("capture", null);
    expect(window.setOpacity).not.toHaveBeenCalled();
    const state = hubState();
    await broadcast({
      ...state,
      opacity: 0.7,
      widgets: { ...state.widgets, capture: { ...state.widgets.capture, size: "expanded" } },
    });
    const box = view.container.querySelector(".wframe") as HTMLElement;
    expect(box.className).toContain("size-expanded");
    expect(window.setOpacity).toHaveBeenLastCalledWith(0.7);
    expect(box.style.opacity).toBe("");
    expect(screen.getByRole("textbox").tagName).toBe("TEXTAREA");
  });

  it("zooms the now/next window when a reminder makes it important, and back", async () => {
    const { window } = setup("nownext", null);
    const openReminder = { id: ulid(2), level: "important" as const, step: 0, message: "Pills" };
    await broadcast(hubState({ live: live({}, summary({ openReminder, mode: "important" })) }));
    await broadcast(hubState({ live: live({}, summary()) }));
    expect(window.zoom).toHaveBeenNthCalledWith(1, 1.5, { width: 340, height: 110 });
    expect(window.zoom).toHaveBeenNthCalledWith(2, 1, { width: 340, height: 110 });
  });

  it("a sign-out clears the previous account's lists; the next sign-in loads afresh", async () => {
    const item = {
      kind: "task" as const,
      id: ulid(9),
      title: "Old account's task",
      at: new Date(Date.now() + 3_600_000).toISOString(),
      timing: "scheduled" as const,
      endsAt: null,
      allDay: false,
      rolledOver: false,
      importance: null,
      reminders: [],
    };
    const agenda = vi.fn(async () => ({ items: [item] }));
    const api = fakeApi({ agenda });
    setup("today", null, ((paired: boolean) => (paired ? api : null)) as () => null);
    await broadcast(hubState({ paired: true }));
    expect(await screen.findByText("Old account's task")).toBeTruthy();
    await broadcast(hubState({ paired: false, live: live({}, null) }));
    expect(screen.queryByText("Old account's task")).toBeNull();
    // Signed in again (maybe to another account): until its list arrives, none shows.
    agenda.mockImplementation(() => new Promise(() => undefined));
    await broadcast(hubState({ paired: true }));
    expect(agenda).toHaveBeenCalledTimes(2);
    expect(screen.queryByText("Old account's task")).toBeNull();
    expect(screen.getByText("Loading…")).toBeTruthy();
  });
});

describe("text typed into a capturing widget", () => {
  it("survives the widget starting over and a sign-out: offered again to its own account only; text typed signed out goes to the next sign-in", async () => {
    const kv = memoryKv({ deviceId: "device-A", accountId: "A" });
    setup("capture", hubState({ paired: true, locale: "en" }), () => null, kv);
    const field = () => screen.getByRole("textbox") as HTMLInputElement;
    await userEvent.type(await screen.findByRole("textbox"), "call the clinic");
    await broadcast(hubState({ paired: true, locale: "he" }));
    expect(field().value).toBe("call the clinic");
    // The hub's sign-out forgets the sign-in before it says so.
    const signOut = () => {
      forgetAccount(kv);
      return broadcast(hubState({ paired: false, locale: "he" }));
    };
    // The sign-in screen stores the device and the account before the hub says so.
    const signIn = (device: string, account: string) => {
      kv.set("deviceId", device);
      kv.set("accountId", account);
      return broadcast(hubState({ paired: true, locale: "he" }));
    };
    await signOut();
    expect(field().value).toBe("");
    await userEvent.type(field(), "buy milk");
    await signIn("device-B", "B");
    expect(field().value).toBe("buy milk");
    await signOut();
    expect(field().value).toBe("");
    await signIn("device-A2", "A");
    expect(field().value).toBe("call the clinic");
    await signOut();
    await signIn("device-B2", "B");
    expect(field().value).toBe("buy milk");
  });
});

describe("a widget that fails to render", () => {
  it("fails inside its frame, which still opens the app, and reloads", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { hub } = setup("checkin", null);
    await broadcast(hubState({ locale: "en" }));
    expect(screen.getByText(strings.renderFailed).closest("[role=alert]")).not.toBeNull();
    expect(logged).toHaveBeenCalledWith(
      "korvane: the checkin widget failed while rendering",
      expect.any(Error),
      expect.anything(),
    );
    await act(async () => screen.getByRole("button", { name: strings.widgetNames.checkin }).click());
    expect(hub.openMain).toHaveBeenCalledWith({ view: "home" });

    checkinFails = false;
    await act(async () => screen.getByRole("button", { name: strings.reloadView }).click());
    expect(screen.getByText("check-in widget")).toBeTruthy();
    logged.mockRestore();
  });
});
