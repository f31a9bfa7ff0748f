// The device token where the program keeps it: the Secret Service item with
// service "zelto-assistant" and account "device-token".
import { run } from "./processes";

const attributes = ["service", "zelto-assistant", "account", "device-token"];

export async function storeDeviceToken(token: string): Promise<void> {
  // One item only: an earlier one (of the program, or of a previous flow) goes first.
  await clearDeviceToken();
  await run("secret-tool", ["store", "--label=Korvane device token", ...attributes], { input: token });
}

export async function clearDeviceToken(): Promise<void> {
  // secret-tool fails when there is nothing to clear; a real failure shows when storing.
  await run("secret-tool", ["clear", ...attributes]).catch(() => undefined);
}

/** The stored token, or null. */
export async function readDeviceToken(): Promise<string | null> {
  try {
    return await run("secret-tool", ["lookup", ...attributes]);
  } catch {
    return null; // secret-tool fails when there is no such item
  }
}
