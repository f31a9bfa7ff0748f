// A start with a device token and server URL stored: the hub connects to the
// stand-in server and follows its events.
import { describe, expect, test } from "vitest";
import { configuredLabels, eventually, useKorvane } from "../harness";

describe("signed in against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });

  test("the program reads the seeded token and server URL", async () => {
    const { app, user, standIn } = korvane;
    await app.switchTo("main");
    expect(await app.invoke("token_get")).toBe(user.token);
    expect(await app.execute("return localStorage.getItem('serverUrl');")).toBe(standIn.url);
  });

  test("all four configured windows exist and stay hidden", async () => {
    const { app } = korvane;
    // Signed in, the hub has no reason to open main once its start is over.
    await eventually("the hub to sign in", async () => (await app.hubState()).paired);
    expect([...(await app.windowLabels()).keys()]).toEqual(expect.arrayContaining([...configuredLabels]));
    const shown = await app.shownLabels();
    for (const label of configuredLabels) expect(shown).not.toContain(label);
  });

  test("the hub connects to the stand-in server", async () => {
    const { app, user, standIn } = korvane;
    const state = await eventually("the hub's live connection", async () => {
      const s = await app.hubState();
      return s.live.connected && s;
    });
    expect(state).toMatchObject({ paired: true, serverUrl: standIn.url });
    expect(app.console().some((line) => line.includes("korvane hub 0.1.0 started (signed in)"))).toBe(true);
    // The heartbeat at connect reached the server with this device's token.
    const device = await eventually("the device's heartbeat", async () =>
      (await standIn.devices(user)).find((d) => d.id === user.deviceId && d.lastInputAt !== null),
    );
    expect(device.lastSeenAt).not.toBeNull();
  });

  test("a critical reminder fired at the server brings the alert window up", async () => {
    const { app, user, standIn } = korvane;
    const reminder = await standIn.fireReminder(user, {
      message: "Leave for the dentist",
      level: "critical",
    });
    await app.waitShown("alert");
    expect((await app.hubState()).live.alert).toMatchObject({ reminderId: reminder.id, level: "critical" });
    await app.switchTo("alert");
    expect((await app.hubState()).live.alert?.reminderId).toBe(reminder.id); // asked from the alert window
    await eventually("the reminder in the alert page", () =>
      app.execute<boolean>(
        "return document.querySelector('[role=alertdialog]')?.textContent.includes('Leave for the dentist') ?? false;",
      ),
    );
    expect(await app.screenshot("alert")).not.toBeNull();
  });

  test("quit ends the program with status 0", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await app.post("quit");
    expect(
      await eventually(
        "the program's exit status",
        () => app.exitStatus() !== null && { status: app.exitStatus() },
      ),
    ).toEqual({
      status: 0,
    });
    expect(app.running()).toBe(false);
  });
});
