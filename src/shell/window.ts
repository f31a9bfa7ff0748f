// Page-side bindings of the shell's window service. Operations on a window
// name it by its label.

import { currentLabel, invoke } from "./core";
import { type EventHandler, type UnlistenFn, listen } from "./event";

export class AppWindow {
  constructor(readonly label: string) {}

  /** Listens to events addressed to this window (and to those sent to all windows). */
  listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
    return listen(event, handler, { target: this.label });
  }

  async show(): Promise<void> {
    await invoke("window.show", { label: this.label });
  }

  async hide(): Promise<void> {
    await invoke("window.hide", { label: this.label });
  }

  async setFocus(): Promise<void> {
    await invoke("window.set_focus", { label: this.label });
  }
}

/** The window this page runs in. */
export function currentWindow(): AppWindow {
  return new AppWindow(currentLabel());
}
