// Page-side bindings of the shell's start at login.

import { invoke } from "./core";

export function isEnabled(): Promise<boolean> {
  return invoke<boolean>("autostart.is_enabled");
}

export async function enable(): Promise<void> {
  await invoke("autostart.enable");
}

export async function disable(): Promise<void> {
  await invoke("autostart.disable");
}
