// A signed-in start: what it writes to standard error on its way to the main window,
// the widgets and the live connection.
import { describe, expect, test } from "vitest";
import { eventually, libraryComplaints, useKorvane } from "../harness";

describe("a signed-in start", () => {
  const korvane = useKorvane({ signedIn: true });

  test("the main window, the widgets and the live connection come up with no warning of GLib, GTK or WebKit", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await eventually("the hub's live connection", async () => (await app.hubState()).live.connected);
    await app.invoke("open_window", { label: "main" });
    await app.hubCall("setWidgets", { nownext: { enabled: true }, today: { enabled: true } });
    for (const label of ["main", "widget", "widget-today"]) await app.waitShown(label);
    await app.switchTo("main");
    await eventually("the home view", () =>
      app.execute<boolean>("return document.querySelector('.home-view') !== null;"),
    );
    for (const label of ["widget", "widget-today"]) {
      await app.switchTo(label);
      await eventually(`${label}'s page`, () =>
        app.execute<boolean>(
          "return document.readyState === 'complete' && document.body.childElementCount > 0;",
        ),
      );
    }
    expect(libraryComplaints(app.stderr())).toEqual([]);
  });
});
