// Page-side bindings of the shell's status-bar icons. An icon is named by an id
// of the page's choosing and outlives the page that made it: a reloaded page
// finds it by id (to remove it before making its own).

import type { RgbaImage } from "./app";
import { invoke } from "./core";
import type { Menu } from "./menu";

export interface TrayIconOptions {
  id: string;
  /** Shown when the icon is activated; none when absent. */
  menu?: Menu | null;
  tooltip?: string | null;
  /** Text shown beside the icon where the panel shows one. */
  title?: string | null;
  /** Absent or null: the shell's own image. */
  icon?: RgbaImage | null;
}

export class TrayIcon {
  constructor(readonly id: string) {}

  async setTooltip(tooltip: string | null): Promise<void> {
    await invoke("tray.set_tooltip", { id: this.id, tooltip });
  }

  async setTitle(title: string | null): Promise<void> {
    await invoke("tray.set_title", { id: this.id, title });
  }

  async setIcon(icon: RgbaImage | null): Promise<void> {
    await invoke("tray.set_icon", { id: this.id, icon });
  }

  /** Removes the icon and its menu. */
  async remove(): Promise<void> {
    await removeTrayIcon(this.id);
  }
}

/** Shows a new icon; fails when an icon with this id exists already. */
export async function createTrayIcon(options: TrayIconOptions): Promise<TrayIcon> {
  await invoke("tray.new", {
    id: options.id,
    menu: options.menu?.id ?? null,
    tooltip: options.tooltip ?? null,
    title: options.title ?? null,
    icon: options.icon ?? null,
  });
  return new TrayIcon(options.id);
}

/** The icon with this id, or null when there is none. */
export async function getTrayIcon(id: string): Promise<TrayIcon | null> {
  return (await invoke<boolean>("tray.get_by_id", { id })) ? new TrayIcon(id) : null;
}

/** Removes the icon with this id, with its menu; an unknown id is no error. */
export async function removeTrayIcon(id: string): Promise<void> {
  await invoke("tray.remove_by_id", { id });
}
