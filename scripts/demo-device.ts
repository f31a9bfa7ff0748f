// Which device a demo run uses: the one an earlier run signed in, while the
// server still takes its stored token, so runs do not pile devices up on the
// account; otherwise none, and the run signs in afresh.
import fs from "node:fs";
import path from "node:path";

export interface DemoDeviceSources {
  /** The device id an earlier run kept, or null. */
  keptDevice(): string | null;
  /** The token in the user's Secret Service, or null. */
  storedToken(): Promise<string | null>;
  /** The e-mail of the account the token belongs to; fails when the server refuses it. */
  accountOf(token: string): Promise<string>;
}

export async function reusableDemoDevice(sources: DemoDeviceSources, email: string): Promise<string | null> {
  const device = sources.keptDevice();
  if (!device) return null;
  const token = await sources.storedToken();
  if (!token) return null;
  try {
    return (await sources.accountOf(token)) === email ? device : null;
  } catch {
    return null; // signed out, expired, or a server that forgot it
  }
}

const deviceFile = (dataDir: string) => path.join(dataDir, "demo-device");

export function readKeptDevice(dataDir: string): string | null {
  try {
    return fs.readFileSync(deviceFile(dataDir), "utf8").trim() || null;
  } catch {
    return null;
  }
}

export function keepDevice(dataDir: string, deviceId: string): void {
  fs.writeFileSync(deviceFile(dataDir), deviceId, { mode: 0o600 });
}
