// Quick capture and the reminder alert in the real program, signed in to the
// stand-in server through a relay that a flow can take down and bring back.
import { describe, expect, test } from "vitest";
import { en } from "../../../src/shared/strings/en";
import { captureLine as captureLineIn, eventually, pressKeys, useKorvane } from "../harness";
import { galleryShots } from "../harness/gallery";

describe("quick capture and the reminder alert", () => {
  const korvane = useKorvane({ signedIn: true, serverRelay: true });

  const connected = () =>
    eventually("the hub's live connection", async () => (await korvane.app.hubState()).live.connected, {
      timeout: 40_000,
    });

  const captureLine = (line: string) => captureLineIn(korvane.app, line);

  const hidden = (label: string) =>
    eventually(`${label} hidden`, async () => !(await korvane.app.shownLabels()).includes(label));

  const tasksTitled = async (title: string) =>
    (await korvane.standIn.tasks(korvane.user)).filter((t) => t.title.includes(title));

  test("Shift+Super+Space, a line and Enter: the window hides and the server holds the capture", async () => {
    await connected();
    await captureLine("buy oat milk");
    await hidden("capture");
    expect(await eventually("the captured task", async () => (await tasksTitled("oat milk")).length)).toBe(1);
  });

  test("with the server away the capture is queued, and it arrives once when the server is back", async () => {
    const { app, server } = korvane;
    await server.down();
    await captureLine("call the plumber");
    await eventually("the queued notice", () =>
      app.execute<boolean>(
        "return document.querySelector('.command-hint')?.textContent === arguments[0];",
        en.captureQueued,
      ),
    );
    await hidden("capture");
    expect((await app.hubState()).queued).toBe(1);
    expect(await tasksTitled("plumber")).toEqual([]);

    await server.up();
    await eventually("the queue sent", async () => (await app.hubState()).queued === 0, { timeout: 60_000 });
    expect(await eventually("the sent capture", async () => (await tasksTitled("plumber")).length)).toBe(1);
    // A later flush (every minute, and at each connect) finds nothing left to send.
    await connected();
    expect((await tasksTitled("plumber")).length).toBe(1);
  });

  test("a focus command starts a focus at the server; an open command brings up the main window", async () => {
    const { app, standIn, user } = korvane;
    await connected();
    await standIn.createTask(user, "Write the quarterly report");
    await captureLine("focus 25");
    await hidden("capture");
    const session = await eventually("the focus session", () => standIn.currentFocus(user));
    expect(Date.parse(session.plannedEndAt) - Date.parse(session.startedAt)).toBe(25 * 60_000);
    expect(session.endedAt).toBeNull();

    await captureLine("/notes");
    await app.waitShown("main");
    await hidden("capture");
    expect((await app.hubState()).mainRequest).toMatchObject({ view: "notes" });
  });

  test("the capture window in both languages and both themes", async () => {
    const { app } = korvane;
    await pressKeys("shift+super+space");
    await app.waitShown("capture");
    const fill = async (text: string) => {
      await app.execute(
        `const field = document.querySelector('.command-input');
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[0]);
         field.dispatchEvent(new Event('input', { bubbles: true }));`,
        text,
      );
    };
    await galleryShots(app, "capture", "capture-examples", { prepare: () => fill("") });
    await galleryShots(app, "capture", "capture-command", {
      prepare: (locale) => fill(locale === "he" ? "25 דקות של פוקוס" : "start a 25-minute focus session"),
    });
    await fill("");
    await pressKeys("Escape");
    await hidden("capture");
  });

  test("a critical reminder brings the alert up; Done resolves it at the server and the window hides", async () => {
    const { app, standIn, user } = korvane;
    await connected();
    const reminder = await standIn.fireReminder(user, {
      // Longer than three lines of the alert: the rest is cut off, the buttons stay in view.
      message:
        "Leave for the dentist now: the appointment is at 16:30 across town, bring the referral letter, the insurance card and the list of questions about the crown",
      level: "critical",
    });
    await app.waitShown("alert");
    await app.switchTo("alert");
    // The alert follows the system's light or dark setting: the gallery sets it on the page as the system would.
    await galleryShots(app, "alert", "alert-reminder", {
      followsTheme: false,
      prepare: (_locale, theme) =>
        app.execute("document.documentElement.dataset.theme = arguments[0];", theme),
    });
    await app.execute("delete document.documentElement.dataset.theme;");

    await app.execute("document.querySelector('.alert-actions button.primary').click();");
    await hidden("alert");
    const after = (await standIn.reminders(user)).find((r) => r.id === reminder.id);
    expect(after?.state).toBe("acked");
  });

  test("a snooze from the alert moves the reminder's time", async () => {
    const { app, standIn, user } = korvane;
    const reminder = await standIn.fireReminder(user, { message: "Take the pills", level: "critical" });
    await app.waitShown("alert");
    await app.switchTo("alert");
    await eventually("the snooze button", () =>
      app.execute<boolean>(
        "const b = [...document.querySelectorAll('.alert-actions button')].find((b) => b.textContent.startsWith('⏰')); b?.click(); return !!b;",
      ),
    );
    await hidden("alert");
    const after = (await standIn.reminders(user)).find((r) => r.id === reminder.id);
    expect(after?.state).toBe("pending");
    expect(Date.parse(after!.fireAt)).toBeGreaterThan(Date.parse(reminder.fireAt));
  });
});
