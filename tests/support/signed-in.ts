// A signed-in state stored the way the program stores it at sign-in: the token in
// the Secret Service, the server URL and device id in the pages' shared key-value
// store. The hub reads them at its next start (or its `paired`).
import type { DrivenProgram } from "./driven-program";
import { storeDeviceToken } from "./secret-service";

export interface SignedInState {
  token: string;
  deviceId: string;
  serverUrl: string;
}

export async function seedSignedIn(
  program: DrivenProgram,
  { token, deviceId, serverUrl }: SignedInState,
): Promise<void> {
  await storeDeviceToken(token);
  await program.switchTo("main");
  await program.execute(
    "localStorage.setItem('serverUrl', arguments[0]); localStorage.setItem('deviceId', arguments[1]);",
    serverUrl,
    deviceId,
  );
}
