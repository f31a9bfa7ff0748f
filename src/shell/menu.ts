// Page-side bindings of the shell's menus. A menu belongs to the page that
// built it: the user's choices reach that page through one callback, and stop
// once the page loads a new document.

import { invoke, registerCallback, unregisterCallback } from "./core";

/** One entry of a menu, in the order shown. Item ids are unique within the menu. */
export type MenuEntry =
  | { kind: "item"; id: string; text: string; enabled?: boolean }
  /** Setting its check mark from the page does not count as a choice. */
  | { kind: "check"; id: string; text: string; enabled?: boolean; checked?: boolean }
  | { kind: "separator" };

/** What the shell sends to the menu's callback when the user chooses an item. */
interface Activation {
  item: string;
}

function isActivation(payload: unknown): payload is Activation {
  return typeof payload === "object" && payload !== null && typeof (payload as Activation).item === "string";
}

export class Menu {
  private constructor(
    /** The shell's id of the menu. */
    readonly id: number,
    private readonly callbackId: number,
  ) {}

  /** Builds a menu; `onActivate` receives the id of every item the user chooses. */
  static async create(entries: readonly MenuEntry[], onActivate: (itemId: string) => void): Promise<Menu> {
    const callbackId = registerCallback<unknown>((payload) => {
      if (isActivation(payload)) onActivate(payload.item);
    });
    try {
      const id = await invoke<number>("menu.new", { items: entries, callback_id: callbackId });
      return new Menu(id, callbackId);
    } catch (err) {
      unregisterCallback(callbackId);
      throw err;
    }
  }

  async setText(item: string, text: string): Promise<void> {
    await invoke("menu.set_text", { id: this.id, item, text });
  }

  /** Moves the check mark of a check item; the choice callback is not called. */
  async setChecked(item: string, checked: boolean): Promise<void> {
    await invoke("menu.set_checked", { id: this.id, item, checked });
  }

  /** Stops the delivery of this menu's choices to the page. */
  release(): void {
    unregisterCallback(this.callbackId);
  }
}
