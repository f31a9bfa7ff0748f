// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { NowNext } from "../../shared/model";
import { nowNext } from "../../testing/model-fixtures";
import { formatTime } from "../../shared/platform/format";
import { type FakeShell, installFakeShell } from "../../testing/fake-shell";
import { hubHarness, settle } from "../../testing/hub/hub-harness";
import { createTray, trayId } from "./tray";

const icon = { width: 32, height: 32, rgba: "AAAA" };
let shell: FakeShell;
let icons: Set<string>;
let failTrayNew = false;

beforeEach(() => {
  icons = new Set();
  failTrayNew = false;
  shell = installFakeShell({
    label: "hub",
    answer: (cmd, args) => {
      switch (cmd) {
        case "tray.new":
          if (failTrayNew) throw new Error("no status notifier host");
          if (icons.has(String(args.id))) throw new Error(`tray icon exists: ${String(args.id)}`);
          icons.add(String(args.id));
          return null;
        case "tray.remove_by_id":
          icons.delete(String(args.id));
          return null;
        case "menu.new":
          return 4;
        case "app.default_window_icon":
          return icon;
        default:
          return null;
      }
    },
  });
});

afterEach(() => shell.uninstall());

const sent = (from = 0) => shell.calls.slice(from).map(({ cmd, args }) => ({ cmd, args }));
const choose = (item: string) => {
  const id = shell.calls.find((c) => c.cmd === "menu.new")!.args.callback_id as number;
  shell.deliver({ kind: "callback", id, payload: { item } });
};

describe("createTray", () => {
  it("removes an earlier icon, then builds the menu and the icon", async () => {
    const hub = hubHarness({ kv: { locale: "en" } });
    await createTray(hub.store);
    expect(sent()).toEqual([
      { cmd: "tray.remove_by_id", args: { id: trayId } },
      {
        cmd: "menu.new",
        args: {
          callback_id: expect.any(Number),
          items: [
            { kind: "item", id: "open", text: "Open" },
            { kind: "item", id: "capture", text: "Quick capture" },
            { kind: "check", id: "click-through", text: "Clicks pass through the widget", checked: false },
            { kind: "item", id: "quiet", text: "Quiet for an hour" },
            { kind: "separator" },
            { kind: "item", id: "quit", text: "Quit" },
          ],
        },
      },
      { cmd: "app.default_window_icon", args: {} },
      { cmd: "tray.new", args: { id: trayId, menu: 4, tooltip: "Korvane", title: null, icon } },
    ]);
  });

  it("two hub page loads in a row leave one icon", async () => {
    const hub = hubHarness();
    await createTray(hub.store);
    await createTray(hub.store);
    expect(icons).toEqual(new Set([trayId]));
  });

  it("fails when the icon cannot be made", async () => {
    failTrayNew = true;
    await expect(createTray(hubHarness().store)).rejects.toThrow("no status notifier host");
  });
});

describe("menu choices", () => {
  it.each<[string, { cmd: string; args: Record<string, unknown> }[]]>([
    ["open", [{ cmd: "open_window", args: { label: "main" } }]],
    ["capture", [{ cmd: "open_window", args: { label: "capture" } }]],
    ["quit", [{ cmd: "quit", args: {} }]],
    ["quiet", []],
  ])("%s", async (item, calls) => {
    const hub = hubHarness();
    await createTray(hub.store);
    const before = shell.calls.length;
    choose(item);
    await settle();
    expect(sent(before)).toEqual(calls);
  });

  it("click-through switches to the opposite of the state, and the menu follows", async () => {
    const hub = hubHarness();
    const update = await createTray(hub.store);
    hub.store.subscribe(update);
    update(hub.store.snapshot());
    choose("click-through");
    await settle();
    choose("click-through");
    await settle();
    expect(hub.log).toEqual(["setClickThrough true", "setClickThrough false"]);
    expect(
      sent()
        .filter((c) => c.cmd === "menu.set_checked")
        .map((c) => c.args.checked),
    ).toEqual([true, false]);
  });

  it("a failed click-through switch puts the mark back", async () => {
    const hub = hubHarness();
    vi.mocked(hub.ports.setClickThrough).mockRejectedValueOnce(new Error("window not found: widget"));
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await createTray(hub.store);
    choose("click-through");
    await settle();
    expect(hub.store.snapshot().clickThrough).toBe(false);
    expect(
      sent()
        .filter((c) => c.cmd === "menu.set_checked")
        .map((c) => c.args),
    ).toEqual([{ id: 4, item: "click-through", checked: false }]);
    expect(error).toHaveBeenCalled();
    error.mockRestore();
  });
});

describe("updateTray", () => {
  const withNow = (title: string | null) =>
    NowNext.parse({ ...nowNext(), now: title === null ? null : { ...nowNext().now, title } });

  it("sets only what changed since it last looked", async () => {
    const hub = hubHarness({ kv: { locale: "en" } });
    const update = await createTray(hub.store);
    const base = hub.store.snapshot();
    const before = shell.calls.length;
    update(base);
    update(base);
    update({ ...base, live: { ...base.live, nowNext: withNow("Call the bank") } });
    update({ ...base, live: { ...base.live, nowNext: withNow("") } });
    update({ ...base, quietUntil: "2024-05-01T11:00:00Z" });
    expect(sent(before)).toEqual([
      { cmd: "tray.set_tooltip", args: { id: trayId, tooltip: "Korvane" } },
      { cmd: "tray.set_tooltip", args: { id: trayId, tooltip: "Now: \u2068Call the bank\u2069" } },
      { cmd: "tray.set_tooltip", args: { id: trayId, tooltip: "Korvane" } },
      {
        cmd: "menu.set_text",
        args: { id: 4, item: "quiet", text: `Quiet until ${formatTime("2024-05-01T11:00:00Z")}` },
      },
    ]);
  });

  it("after a locale change every text and the tooltip are in the new language", async () => {
    const hub = hubHarness({ kv: { locale: "en" } });
    const update = await createTray(hub.store);
    const base = { ...hub.store.snapshot(), quietUntil: "2024-05-01T11:00:00Z" };
    update({ ...base, live: { ...base.live, nowNext: withNow("Write") } });
    const before = shell.calls.length;
    update({ ...base, locale: "he", live: { ...base.live, nowNext: withNow("Write") } });
    const texts = Object.fromEntries(
      sent(before)
        .filter((c) => c.cmd === "menu.set_text")
        .map((c) => [c.args.item, c.args.text]),
    );
    expect(texts).toEqual({
      open: "פתיחה",
      capture: "רישום מהיר",
      "click-through": "לחיצות עוברות דרך הווידג׳ט",
      quit: "יציאה",
      quiet: `שקט עד ${formatTime("2024-05-01T11:00:00Z")}`,
    });
    expect(sent(before)).toContainEqual({
      cmd: "tray.set_tooltip",
      args: { id: trayId, tooltip: "עכשיו: \u2068Write\u2069" },
    });
  });
});
