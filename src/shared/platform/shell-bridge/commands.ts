// Wrappers of the native commands. A command's error text fails the call; the
// wrappers add no handling of their own.

import { invoke } from "../../../shell/core";

/** The device token in the system's credential store. */
export const tokenStore = {
  /** The stored token, or null when none is stored. */
  get: (): Promise<string | null> => invoke<string | null>("token_get"),
  async set(token: string): Promise<void> {
    await invoke("token_set", { token });
  },
  /** A missing token counts as deleted. */
  async delete(): Promise<void> {
    await invoke("token_delete");
  },
};

/** Brings the window with this label up. */
export async function openWindow(label: string): Promise<void> {
  await invoke("open_window", { label });
}

/** Opens the link in the system's handler. */
export async function openUrl(url: string): Promise<void> {
  await invoke("open_url", { url });
}

/** Ends the program. */
export async function quitApp(): Promise<void> {
  await invoke("quit");
}

/** Whole seconds since the user's last input; null when the shell cannot tell. */
export async function idleSeconds(): Promise<number | null> {
  try {
    const seconds = await invoke<unknown>("idle_seconds");
    return typeof seconds === "number" && Number.isFinite(seconds) ? seconds : null;
  } catch {
    return null;
  }
}
