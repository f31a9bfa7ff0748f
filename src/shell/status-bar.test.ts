// @vitest-environment jsdom
// The status-bar icon and menu bindings send the operations of the service
// table in docs/architecture.md, and a menu's choices reach the page that built it.
import { afterEach, describe, expect, it } from "vitest";
import { Menu } from "./menu";
import { type FakeShell, installFakeShell } from "../testing/fake-shell";
import { TrayIcon, createTrayIcon, getTrayIcon, removeTrayIcon } from "./tray";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
});

const sent = () => shell!.calls.map(({ cmd, args }) => ({ cmd, args }));
const icon = { width: 1, height: 1, rgba: "AAAA/w==" };

describe("tray and menu operations", () => {
  const tray = new TrayIcon("zelto-tray");
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>, unknown, unknown]>([
    [
      "createTrayIcon, bare",
      () => createTrayIcon({ id: "t" }).then((t) => t.id),
      "tray.new",
      { id: "t", menu: null, tooltip: null, title: null, icon: null },
      null,
      "t",
    ],
    [
      "createTrayIcon, everything",
      () => createTrayIcon({ id: "t", tooltip: "Korvane", title: "K", icon }).then((t) => t.id),
      "tray.new",
      { id: "t", menu: null, tooltip: "Korvane", title: "K", icon },
      null,
      "t",
    ],
    [
      "getTrayIcon, present",
      () => getTrayIcon("t").then((t) => t?.id),
      "tray.get_by_id",
      { id: "t" },
      true,
      "t",
    ],
    ["getTrayIcon, absent", () => getTrayIcon("t"), "tray.get_by_id", { id: "t" }, false, null],
    ["removeTrayIcon", () => removeTrayIcon("t"), "tray.remove_by_id", { id: "t" }, null, undefined],
    ["remove", () => tray.remove(), "tray.remove_by_id", { id: "zelto-tray" }, null, undefined],
    [
      "setTooltip",
      () => tray.setTooltip("Now: Call"),
      "tray.set_tooltip",
      { id: "zelto-tray", tooltip: "Now: Call" },
      null,
      undefined,
    ],
    [
      "setTitle, cleared",
      () => tray.setTitle(null),
      "tray.set_title",
      { id: "zelto-tray", title: null },
      null,
      undefined,
    ],
    ["setIcon", () => tray.setIcon(icon), "tray.set_icon", { id: "zelto-tray", icon }, null, undefined],
  ])("%s", async (_, call, cmd, args, answer, result) => {
    shell = installFakeShell({ label: "hub", answer: () => answer });
    await expect(call()).resolves.toEqual(result);
    expect(sent()).toEqual([{ cmd, args }]);
  });

  it("a menu is built whole, then changed item by item", async () => {
    shell = installFakeShell({ label: "hub", answer: (cmd) => (cmd === "menu.new" ? 3 : null) });
    const entries = [
      { kind: "item", id: "open", text: "Open" },
      { kind: "check", id: "click-through", text: "Clicks pass", checked: true },
      { kind: "separator" },
      { kind: "item", id: "quit", text: "Quit", enabled: false },
    ] as const;
    const menu = await Menu.create(entries, () => undefined);
    await menu.setText("quit", "יציאה");
    await menu.setChecked("click-through", false);
    await createTrayIcon({ id: "t", menu });
    const callbackId = shell.calls[0]!.args.callback_id;
    expect(typeof callbackId).toBe("number");
    expect(sent()).toEqual([
      { cmd: "menu.new", args: { items: entries, callback_id: callbackId } },
      { cmd: "menu.set_text", args: { id: 3, item: "quit", text: "יציאה" } },
      { cmd: "menu.set_checked", args: { id: 3, item: "click-through", checked: false } },
      { cmd: "tray.new", args: { id: "t", menu: 3, tooltip: null, title: null, icon: null } },
    ]);
  });

  it("fails with the shell's error text", async () => {
    shell = installFakeShell({
      answer: () => {
        throw new Error("tray icon exists: t");
      },
    });
    await expect(createTrayIcon({ id: "t" })).rejects.toThrow("tray icon exists: t");
  });
});

describe("menu choices", () => {
  it("reach the building page until released; malformed ones are dropped", async () => {
    shell = installFakeShell({ label: "hub", answer: () => 1 });
    const chosen: string[] = [];
    const menu = await Menu.create([{ kind: "item", id: "open", text: "Open" }], (item) => chosen.push(item));
    const id = shell.calls[0]!.args.callback_id as number;
    shell.deliver({ kind: "callback", id, payload: { item: "open" } });
    shell.deliver({ kind: "callback", id, payload: "open" });
    shell.deliver({ kind: "callback", id, payload: { item: 7 } });
    menu.release();
    shell.deliver({ kind: "callback", id, payload: { item: "open" } });
    expect(chosen).toEqual(["open"]);
  });

  it("a refused menu leaves no callback behind", async () => {
    shell = installFakeShell({
      answer: () => {
        throw new Error("duplicate menu item id: open");
      },
    });
    const chosen: string[] = [];
    await expect(Menu.create([], (item) => chosen.push(item))).rejects.toThrow(
      "duplicate menu item id: open",
    );
    shell.deliver({
      kind: "callback",
      id: shell.calls[0]!.args.callback_id as number,
      payload: { item: "open" },
    });
    expect(chosen).toEqual([]);
  });
});
