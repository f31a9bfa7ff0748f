import { describe, expect, it } from "vitest";
import { type KeyPress, shortcutOf } from "./shortcuts";

const press = (key: string, code: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe("shortcutOf", () => {
  it.each([
    ["Command+3", press("3", "Digit3", { metaKey: true }), { kind: "view", view: "focus" }],
    ["Control+9", press("9", "Digit9", { ctrlKey: true }), { kind: "view", view: "settings" }],
    ["Control+1", press("1", "Digit1", { ctrlKey: true }), { kind: "view", view: "home" }],
    ["Control+K", press("k", "KeyK", { ctrlKey: true }), { kind: "palette" }],
    ["Control+K with caps lock", press("K", "KeyK", { ctrlKey: true }), { kind: "palette" }],
    ["Command+K", press("k", "KeyK", { metaKey: true }), { kind: "palette" }],
    // A Hebrew layout: the key gives a Hebrew letter, the physical key is still K.
    ["Control+K, Hebrew layout", press("ל", "KeyK", { ctrlKey: true }), { kind: "palette" }],
    [
      "Control+5, Hebrew layout",
      press("5", "Digit5", { ctrlKey: true }),
      { kind: "view", view: "braindump" },
    ],
    ["numeric keypad", press("4", "Numpad4", { ctrlKey: true }), { kind: "view", view: "tasks" }],
    ["Control+Shift+2", press("@", "Digit2", { ctrlKey: true, shiftKey: true }), null],
    ["Option+Command+2", press("2", "Digit2", { metaKey: true, altKey: true }), null],
    ["Control+0", press("0", "Digit0", { ctrlKey: true }), null],
    ["a plain 2", press("2", "Digit2"), null],
    ["a plain k", press("k", "KeyK"), null],
    ["Control+J", press("j", "KeyJ", { ctrlKey: true }), null],
    // A Latin layout other than QWERTY: the produced letter counts, not the key's place.
    ["Control+K on a layout with K elsewhere", press("k", "KeyV", { ctrlKey: true }), { kind: "palette" }],
    ["Control+V where K sits on QWERTY", press("v", "KeyK", { ctrlKey: true }), null],
    ["Control alone", press("Control", "ControlLeft", { ctrlKey: true }), null],
  ])("%s", (_name, key, expected) => {
    expect(shortcutOf(key)).toEqual(expected);
  });
});
