// One flow group's program: `useKorvane()` inside a test file (or describe)
// starts WebKitWebDriver and the program before the group's flows and stops both
// after them; a failed flow leaves its evidence in test-results/e2e/<file>/.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, beforeEach, expect } from "vitest";
import { type Home, makeHome } from "../../support/home";
import { WebDriverServer } from "../../support/webdriver";
import { saveFailure, slug } from "./artifacts";
import { nudgePointer } from "./desktop";
import { desktopAllows, resultsRoot, runSession } from "./environment";
import { Korvane } from "./korvane";
import { parkPointer } from "./stacking";
import { clearDeviceToken } from "../../support/secret-service";
import { type SignedUpUser, StandIn } from "./stand-in";
import { type TcpRelay, tcpRelay } from "../../../src/testing/hub/node-ports";

export interface KorvaneOptions {
  /**
   * Start signed in: a new account at the stand-in server, its token and the
   * server's URL stored the way the program stores them, then a fresh start.
   */
  signedIn?: boolean;
  /**
   * With `signedIn`: the program reaches the stand-in server through a relay,
   * so a flow can take the server away from it and bring it back (`server`).
   */
  serverRelay?: boolean;
  /**
   * The launcher to start instead of the build's (an installed one); asked at each
   * start, so an earlier hook of the group may put it in place.
   */
  program?: () => string;
  /**
   * With `signedIn`: the account's time zone at the stand-in server, and the
   * program's (TZ), so both see the same local day (an IANA name).
   */
  timeZone?: string;
}

/** The stand-in server as the program sees it through the relay. */
export interface ServerLink {
  /** Where the program reaches the stand-in server. */
  readonly url: string;
  /** Refuses new connections and cuts the open ones. */
  down(): Promise<void>;
  up(): Promise<void>;
  /** Keeps what the program sends from the server (requests hang) until `release`. */
  hold(): void;
  release(): void;
}

export interface KorvaneFixture {
  /** The running program. */
  readonly app: Korvane;
  /** The signed-up account (`signedIn` only). */
  readonly user: SignedUpUser;
  readonly standIn: StandIn;
  /** This group's folder under test-results/e2e/: screenshots, consoles, failures. */
  readonly results: string;
  /** The relay to the stand-in server (`serverRelay` only). */
  readonly server: ServerLink;
  /** The private home every start of this group runs in (saved positions, local storage). */
  readonly home: Home;
  /** Ends the program and starts it again in the same home (after `between`, when given). */
  restart(between?: () => void | Promise<void>): Promise<Korvane>;
}

export function useKorvane(options: KorvaneOptions = {}): KorvaneFixture {
  let driver: WebDriverServer | null = null;
  let home: Home | null = null;
  let app: Korvane | null = null;
  let user: SignedUpUser | null = null;
  let standIn: StandIn | null = null;
  let relay: TcpRelay | null = null;
  let results = resultsRoot;
  let starts = 0;

  const start = async (): Promise<Korvane> => {
    starts += 1;
    // Someone is at the machine: the idle time is short, so the hub's heartbeat goes out.
    // The pointer rests in a corner: where the display put it at first (its middle), or
    // where a flow left it, the new windows come up under it, show it hovering over them,
    // and open a tooltip that stays on the desktop over what the flows picture. (Weston's
    // Xwayland ends on a pointer put in place, and has no pointer to hover with anyway.)
    await (desktopAllows.pointer ? parkPointer() : nudgePointer());
    const dir = path.join(home!.dir, `start-${starts}`);
    app = await Korvane.start(driver!, home!, dir, results, options.program?.());
    await app.waitForHub();
    return app;
  };
  // Through the program's own quit, so what it stored is on disk before the next start;
  // a program that does not end so is stopped by signal, and the failure stands.
  const stop = async (): Promise<void> => {
    if (!app) return;
    const ended = app;
    app = null;
    try {
      await ended.quit();
    } catch (err) {
      await ended.stop();
      throw err;
    } finally {
      // Every start's console stays with the results.
      fs.writeFileSync(path.join(results, `console-${path.basename(ended.dir)}.txt`), ended.stderr());
    }
  };

  beforeAll(async () => {
    const session = runSession();
    const name = path.basename(expect.getState().testPath ?? "e2e").replace(/\.e2e\.ts$/, "");
    results = path.join(resultsRoot, name);
    fs.rmSync(results, { recursive: true, force: true });
    fs.mkdirSync(results, { recursive: true });
    standIn = new StandIn(session.devserverUrl);
    home = makeHome(session.root, `e2e-${name}`);
    if (options.timeZone) home.env.TZ = options.timeZone;
    driver = await WebDriverServer.start({ logFile: path.join(home.dir, "webdriver.log") });
    try {
      if (options.signedIn) {
        user = await standIn.signUp();
        if (options.timeZone) await standIn.setTimeZone(user, options.timeZone);
        if (options.serverRelay) relay = await tcpRelay(standIn.url);
        const first = await start();
        const seeded = { token: user.token, deviceId: user.deviceId, serverUrl: relay?.url ?? standIn.url };
        await first.seedSignedIn(user, seeded.serverUrl);
        await stop();
        // Every flow of the group needs the account: a start that is not signed in fails
        // the group here, once, with what it could not see.
        await (await start()).expectSignedIn(seeded);
      } else {
        await start();
      }
    } catch (err) {
      await saveFailure(path.join(results, "failed-start"), app, driver.logFile);
      throw err;
    }
    // The group's start: the driver, up to two program starts, a seeding and a quit, each
    // with its own shorter limit that names what it waited for.
  }, 240_000);

  beforeEach((context) => {
    context.onTestFailed(() =>
      saveFailure(path.join(results, `failed-${slug(context.task.name)}`), app, driver?.logFile ?? null),
    );
  });

  afterAll(async () => {
    // A program that did not quit was stopped all the same; the flows' verdicts stand.
    await stop().catch((err: Error) => console.warn(`the group's program did not quit: ${err.message}`));
    await driver?.stop();
    await relay?.down();
    if (options.signedIn) await clearDeviceToken().catch(() => undefined);
  });

  return {
    get app() {
      if (!app) throw new Error("the program is not running (did its start fail?)");
      return app;
    },
    get user() {
      if (!user) throw new Error("no signed-up user: use useKorvane({ signedIn: true })");
      return user;
    },
    get standIn() {
      if (!standIn) throw new Error("the stand-in server is known once the group started");
      return standIn;
    },
    get server() {
      if (!relay) throw new Error("no relay: use useKorvane({ signedIn: true, serverRelay: true })");
      return relay;
    },
    get results() {
      return results;
    },
    get home() {
      if (!home) throw new Error("the home is made once the group started");
      return home;
    },
    async restart(between) {
      await stop();
      await between?.();
      return start();
    },
  };
}
