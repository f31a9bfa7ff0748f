// The status-bar icon and its menu, built by the hub page at start-up and kept
// in step with the hub's state.

import type { HubState } from "../../shared/hub-rpc";
import type { Locale } from "../../shared/model";
import { formatTime } from "../../shared/platform/format";
import { openWindow, quitApp } from "../../shared/platform/shell-bridge";
import { type Dictionary, dictionaries, isolate } from "../../shared/strings";
import { getDefaultWindowIcon } from "../../shell/app";
import { Menu, type MenuEntry } from "../../shell/menu";
import { createTrayIcon, removeTrayIcon } from "../../shell/tray";
import { type HubStore, quietMenuMinutes } from "./hub-store";

/** A reloaded hub page finds its earlier icon by this id. */
export const trayId = "zelto-tray";

export type TrayUpdater = (state: HubState) => void;

/** The menu's entries in order, with their texts in one language. */
export function trayEntries(texts: Dictionary, clickThrough: boolean): MenuEntry[] {
  return [
    { kind: "item", id: "open", text: texts.trayOpen },
    { kind: "item", id: "capture", text: texts.trayCapture },
    { kind: "check", id: "click-through", text: texts.trayClickThrough, checked: clickThrough },
    { kind: "item", id: "quiet", text: texts.trayQuiet },
    { kind: "separator" },
    { kind: "item", id: "quit", text: texts.trayQuit },
  ];
}

function quietText(texts: Dictionary, quietUntil: string | null): string {
  return quietUntil === null ? texts.trayQuiet : texts.trayQuietOn(formatTime(quietUntil));
}

/** Menu and icon changes are not awaited; a failed one waits for the next change. */
function unawaited(work: Promise<unknown>): void {
  work.catch(() => undefined);
}

async function choose(store: HubStore, menu: Menu, item: string): Promise<void> {
  switch (item) {
    case "open":
      return openWindow("main");
    case "capture":
      return openWindow("capture");
    case "click-through":
      try {
        return await store.setClickThrough(!store.snapshot().clickThrough);
      } catch (err) {
        // The shell flipped the mark when it was chosen: put it back to what holds.
        unawaited(menu.setChecked("click-through", store.snapshot().clickThrough));
        throw err;
      }
    case "quiet":
      // Not signed in, or the server said no: nothing to show from a menu.
      return store.quiet(quietMenuMinutes).catch(() => undefined);
    case "quit":
      return quitApp();
  }
}

/**
 * Builds the icon with its menu, after removing any icon an earlier load of
 * the hub page left, and gives the function that keeps it in step.
 */
export async function createTray(store: HubStore): Promise<TrayUpdater> {
  const created = store.snapshot();
  const texts = dictionaries[created.locale];
  // The three asks do not depend on each other: one round of the channel, not three. Only
  // the new icon waits for the earlier one to go.
  const earlierRemoved = removeTrayIcon(trayId).catch(() => undefined);
  const menuMade = Menu.create(trayEntries(texts, created.clickThrough), (item) => {
    choose(store, menu, item).catch((err: unknown) => console.error(`tray: ${item} failed`, err));
  });
  const iconRead = getDefaultWindowIcon().catch(() => null);
  const [, menu, icon] = await Promise.all([earlierRemoved, menuMade, iconRead]);
  const tray = await createTrayIcon({ id: trayId, menu, tooltip: texts.trayTooltip(null), icon });

  let shown: { tooltip: string; clickThrough: boolean; quietUntil: string | null; locale: Locale } = {
    tooltip: "",
    clickThrough: false,
    quietUntil: null,
    locale: created.locale,
  };
  return (state) => {
    const texts = dictionaries[state.locale];
    const localeChanged = state.locale !== shown.locale;
    if (localeChanged) {
      unawaited(menu.setText("open", texts.trayOpen));
      unawaited(menu.setText("capture", texts.trayCapture));
      unawaited(menu.setText("click-through", texts.trayClickThrough));
      unawaited(menu.setText("quit", texts.trayQuit));
    }
    const tooltip = texts.trayTooltip(
      state.live.nowNext?.now?.title ? isolate(state.live.nowNext.now.title) : null,
    );
    if (tooltip !== shown.tooltip) unawaited(tray.setTooltip(tooltip));
    if (state.clickThrough !== shown.clickThrough)
      unawaited(menu.setChecked("click-through", state.clickThrough));
    if (state.quietUntil !== shown.quietUntil || localeChanged) {
      unawaited(menu.setText("quiet", quietText(texts, state.quietUntil)));
    }
    shown = { tooltip, clickThrough: state.clickThrough, quietUntil: state.quietUntil, locale: state.locale };
  };
}
