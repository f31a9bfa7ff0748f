import { storageKeys, type KvStore } from "../../../shared/platform/kv-store";
import { enableAutostart } from "../../../shared/platform/shell-bridge";
import type { MainHub } from "../context";

/**
 * Right after a sign-in or sign-up: the hub connects with the stored
 * credentials; the first sign-in on this computer also switches start at
 * login on, once.
 */
export async function afterSignIn(
  hub: Pick<MainHub, "paired">,
  kv: KvStore,
  enable: () => Promise<void> = enableAutostart,
): Promise<void> {
  await hub.paired();
  if (kv.get(storageKeys.autostartInitialised) !== null) return;
  try {
    await enable();
  } catch {
    // Not asked again: the user can switch it on in the settings.
  }
  kv.set(storageKeys.autostartInitialised, "1");
}
