// Captures made offline wait for the account they were made under: another
// account signing in on this computer in between gets none of them, and the
// first account gets each once when it is back.
import { describe, expect, test } from "vitest";
import { eventually, useKorvane } from "../harness";
import type { SignedUpUser } from "../harness/stand-in";

describe("queued captures and accounts", () => {
  const korvane = useKorvane({ signedIn: true, serverRelay: true });

  const connected = () =>
    eventually("the hub's live connection", async () => (await korvane.app.hubState()).live.connected, {
      timeout: 40_000,
    });

  const signIn = async (user: SignedUpUser) => {
    const { app, server } = korvane;
    await app.seedSignedIn(user, server.url);
    await app.hubCall("paired");
    await connected();
  };

  const tasksWith = async (user: SignedUpUser, word: string) =>
    (await korvane.standIn.tasks(user)).filter((t) => t.title.includes(word));

  test("offline captures, a sign-out, another account, the first one back: each delivered once, to its own", async () => {
    const { app, server, standIn, user: first } = korvane;
    await connected();
    await server.down();
    await app.hubCall("capture", "buy kumquats");
    expect((await app.hubState()).queued).toBe(1);
    await app.hubCall("unpair"); // the server is away: signed out here all the same

    const second = await standIn.signUp("Second");
    await server.up();
    await signIn(second);
    await app.hubCall("capture", "buy rambutans");
    await eventually(
      "the second account's own capture",
      async () => (await tasksWith(second, "rambutans")).length === 1,
    );
    // A connect flushes the queue: nothing of the first account went.
    expect((await app.hubState()).queued).toBe(0);
    expect(await tasksWith(second, "kumquats")).toEqual([]);
    await app.hubCall("unpair"); // the second account's token ends here

    await signIn(first);
    await eventually(
      "the first account's capture",
      async () => (await tasksWith(first, "kumquats")).length === 1,
      {
        timeout: 60_000,
      },
    );
    await eventually("nothing waiting", async () => (await app.hubState()).queued === 0);
    expect(await tasksWith(first, "kumquats")).toHaveLength(1);
    expect(await tasksWith(first, "rambutans")).toEqual([]);
  });
});
