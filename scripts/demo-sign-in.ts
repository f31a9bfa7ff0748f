// `scripts/run --demo`: signs the demo account in at the stand-in server (signing
// it up the first time) and stores the signed-in state where the program reads
// it, in the user's own home and Secret Service. The program stores it itself
// only from its sign-in screen, so it is started once under WebKitWebDriver, the
// state is stored from its page, and it quits (which writes its local storage).
//
// Usage: tsx scripts/demo-sign-in.ts SERVER_URL DATA_DIR
// DATA_DIR is the stand-in server's data folder; the demo password is kept there.
// A later run reuses that device while the server takes its stored token.
// Prints "<e-mail> <device id>" on standard output.
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ApiClient, ApiError } from "../src/shared/api";
import type { AuthResult } from "../src/shared/model";
import { korvaneBinary } from "../tests/support/build";
import { DrivenProgram, startUnderDriver } from "../tests/support/driven-program";
import { isAlive } from "../tests/support/processes";
import { readDeviceToken } from "../tests/support/secret-service";
import { seedSignedIn } from "../tests/support/signed-in";
import { eventually } from "../tests/support/wait";
import { WebDriverServer } from "../tests/support/webdriver";
import { keepDevice, readKeptDevice, reusableDemoDevice } from "./demo-device";

const demoEmail = "demo@korvane.example";
const device = { deviceName: "Korvane demo", deviceKind: "desktop" } as const;

/** The demo password: made once at random, kept only in DATA_DIR (mode 0600). */
function demoPassword(dataDir: string): string {
  const file = path.join(dataDir, "demo-password");
  try {
    return fs.readFileSync(file, "utf8");
  } catch (err) {
    if ((err as NodeJS.ErrnoException).code !== "ENOENT") throw err;
  }
  fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  const password = randomBytes(24).toString("base64url");
  fs.writeFileSync(file, password, { mode: 0o600, flag: "wx" });
  return password;
}

async function signInDemo(serverUrl: string, dataDir: string): Promise<AuthResult> {
  const api = new ApiClient(serverUrl, null, fetch);
  const password = demoPassword(dataDir);
  try {
    return await api.signIn({ email: demoEmail, password, ...device });
  } catch (err) {
    // 401: no such account yet (or a wrong password, which the sign-up below reports).
    if (!(err instanceof ApiError && err.status === 401)) throw err;
  }
  try {
    return await api.signUp({ email: demoEmail, password, name: "Demo", locale: "en", ...device });
  } catch (err) {
    if (err instanceof ApiError && err.code === "EMAIL_TAKEN") {
      throw new Error(`${demoEmail} exists with another password than ${dataDir}/demo-password; remove ${dataDir} to start afresh`);
    }
    throw err;
  }
}

class FirstStart extends DrivenProgram {
  static async start(driver: WebDriverServer, launcher: string, pidFile: string): Promise<FirstStart> {
    const { session, pid } = await startUnderDriver(driver, launcher, pidFile);
    return new FirstStart(session, pid);
  }
}

/** Starts the program under WebKitWebDriver in the user's own session, stores the state and quits. */
async function storeSignedIn(auth: AuthResult, serverUrl: string): Promise<void> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "korvane-demo-"));
  try {
    const pidFile = path.join(dir, "pid");
    // The driver starts this as the "browser"; the launcher becomes the program in the same process.
    const launcher = path.join(dir, "korvane");
    fs.writeFileSync(launcher, '#!/bin/sh\necho $$ >"$KORVANE_DEMO_PID_FILE"\nexec "$KORVANE_DEMO_PROGRAM" "$@"\n', { mode: 0o755 });
    const logFile = path.join(dir, "webdriver.log");
    const env = { ...process.env, KORVANE_DEMO_PID_FILE: pidFile, KORVANE_DEMO_PROGRAM: korvaneBinary };
    const driver = await WebDriverServer.start({ logFile, env });
    try {
      const program = await FirstStart.start(driver, launcher, pidFile).catch((err: unknown) => {
        throw new Error(`Korvane did not start under WebKitWebDriver (is it running already? quit it first): ${(err as Error).message}`);
      });
      try {
        await seedSignedIn(program, { token: auth.token, deviceId: auth.deviceId, serverUrl });
        // Its own quit, as a user's: it writes its local storage and removes its temporary files.
        await program.post("quit");
        await eventually("Korvane to quit", () => !isAlive(program.pid), { timeout: 10_000 });
      } finally {
        await program.stop();
      }
    } catch (err) {
      process.stderr.write(fs.readFileSync(logFile, "utf8"));
      throw err;
    } finally {
      await driver.stop();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main(): Promise<void> {
  const [serverUrl, dataDir] = process.argv.slice(2);
  if (!serverUrl || !dataDir) throw new Error("usage: tsx scripts/demo-sign-in.ts SERVER_URL DATA_DIR");
  const reused = await reusableDemoDevice(
    {
      keptDevice: () => readKeptDevice(dataDir),
      storedToken: async () => (await readDeviceToken())?.trim() || null,
      accountOf: async (token) => (await new ApiClient(serverUrl, token, fetch).me()).email,
    },
    demoEmail,
  );
  if (reused) {
    process.stdout.write(`${demoEmail} ${reused}\n`);
    return;
  }
  const auth = await signInDemo(serverUrl, dataDir);
  await storeSignedIn(auth, serverUrl);
  keepDevice(dataDir, auth.deviceId);
  process.stdout.write(`${demoEmail} ${auth.deviceId}\n`);
}

main().catch((err: unknown) => {
  process.stderr.write(`demo sign-in: ${err instanceof Error ? err.message : String(err)}\n`);
  process.exit(1);
});
