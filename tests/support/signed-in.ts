// A signed-in state stored the way the program stores it at sign-in: the token in
// the Secret Service, the server URL and device id in the pages' shared key-value
// store. The hub reads them at its next start (or its `paired`).
import type { DrivenProgram } from "./driven-program";
import { readDeviceToken, storeDeviceToken } from "./secret-service";

export interface SignedInState {
  token: string;
  deviceId: string;
  serverUrl: string;
}

/** The signed-in state's two local-storage entries as the current page reads them. */
export const readStoredSignIn = `return { serverUrl: localStorage.getItem("serverUrl"), deviceId: localStorage.getItem("deviceId") };`;

export interface StoredSignIn {
  serverUrl: string | null;
  deviceId: string | null;
}

/**
 * Stores the state and reads each part back; rejects naming the part that did not keep.
 * The page's part is on disk only once the program has ended through its own quit
 * (`DrivenProgram.quit`).
 */
export async function seedSignedIn(
  program: DrivenProgram,
  { token, deviceId, serverUrl }: SignedInState,
): Promise<void> {
  await storeDeviceToken(token);
  if ((await readDeviceToken()) !== token)
    throw new Error("seeding: the keyring did not keep the device token");
  await program.switchTo("main");
  await program.execute(
    "localStorage.setItem('serverUrl', arguments[0]); localStorage.setItem('deviceId', arguments[1]);",
    serverUrl,
    deviceId,
  );
  const stored = await program.execute<StoredSignIn>(readStoredSignIn);
  if (stored.serverUrl !== serverUrl || stored.deviceId !== deviceId)
    throw new Error(
      `seeding: local storage did not keep the server URL and device id (read ${JSON.stringify(stored)})`,
    );
}

/**
 * Why a start after seeding is not signed in: the parts of `expected` it cannot see
 * (asked from its main page and the keyring), or null when it sees them all.
 */
export async function missingSignIn(program: DrivenProgram, expected: SignedInState): Promise<string | null> {
  const missing: string[] = [];
  const token = await readDeviceToken();
  if (token === null) missing.push("the keyring holds no device token");
  else if (token !== expected.token) missing.push("the keyring holds another device token");
  await program.switchTo("main");
  const stored = await program.execute<StoredSignIn>(readStoredSignIn);
  if (stored.serverUrl !== expected.serverUrl)
    missing.push(
      `local storage has serverUrl ${JSON.stringify(stored.serverUrl)}, not ${JSON.stringify(expected.serverUrl)}`,
    );
  if (stored.deviceId !== expected.deviceId)
    missing.push(`local storage has deviceId ${JSON.stringify(stored.deviceId)}`);
  return missing.length > 0 ? missing.join("; ") : null;
}
