// The server taken away and brought back (the harness's relay): with the server
// away every change and every list says truthfully what happened, and nothing
// reaches the server that the user was told was not saved; once it is back every
// view and widget shows the server's state within the reconnection time, and a
// value typed again is saved, and no line left standing says there is no
// connection. Its gallery: the offline line, a change not saved, lists that
// could not load.
import { describe, expect, test } from "vitest";
import type { Locale } from "../../../src/shared/model";
import { type Dictionary, dictionaries } from "../../../src/shared/strings";
import { eventually, galleryShots, useKorvane, zoneAtHour } from "../harness";
import type { Korvane } from "../harness/korvane";
import { openNote } from "../harness/page";

interface ServerTask {
  id: string;
  title: string;
  status: string;
  estimateMin: number | null;
}

interface ServerNote {
  id: string;
  body: string;
}

// Waits that include the socket's reconnection: its back-off reaches 30 s in a long outage.
const reconnection = { timeout: 45_000 };

// Page-side: the enabled button named `name` inside the first `scope` whose text has `within`.
const pressScript = `
const [scope, within, name] = arguments;
const roots = [...document.querySelectorAll(scope)].filter((r) => within === null || r.textContent.includes(within));
for (const root of roots) {
  const button = [...root.querySelectorAll("button")].find(
    (b) => !b.disabled && (b.getAttribute("aria-label") ?? b.textContent).trim() === name);
  if (button) { button.click(); return true; }
}
return false;`;

// Page-side: sets a field through its own setter, so React sees it, then leaves it when asked.
const fillScript = `
const [selector, value, leave] = arguments;
const field = document.querySelector(selector);
if (!field) return false;
field.focus();
Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value").set.call(field, value);
field.dispatchEvent(new Event("input", { bubbles: true }));
if (leave) field.blur();
return true;`;

// Page-side: marks the document, then loads it again.
const reloadScript = `window.__beforeReload = true; setTimeout(() => location.reload(), 0); return true;`;

const page = {
  /** Loads the page again and waits for the new document to show `ready`. */
  async reload(app: Korvane, ready: string) {
    await app.execute(reloadScript);
    await eventually("the page loaded again", () =>
      app.execute<boolean>("return !window.__beforeReload && !!document.querySelector(arguments[0]);", ready),
    );
  },
  openNote,
  press: (app: Korvane, scope: string, within: string | null, name: string) =>
    eventually(`${name} in ${scope}`, () => app.execute<boolean>(pressScript, scope, within, name)),
  fill: (app: Korvane, selector: string, value: string, leave = false) =>
    eventually(`the field ${selector}`, () => app.execute<boolean>(fillScript, selector, value, leave)),
  text: (app: Korvane, selector: string) =>
    app.execute<string | null>("return document.querySelector(arguments[0])?.textContent ?? null;", selector),
  value: (app: Korvane, selector: string) =>
    app.execute<string | null>("return document.querySelector(arguments[0])?.value ?? null;", selector),
  has: (app: Korvane, selector: string, text: string) =>
    app.execute<boolean>(
      "return [...document.querySelectorAll(arguments[0])].some((e) => e.textContent.includes(arguments[1]));",
      selector,
      text,
    ),
};

async function texts(app: Korvane): Promise<Dictionary> {
  return dictionaries[(await app.hubState()).locale as Locale];
}

// What a line would say while claiming, in the present, that there is no connection.
const saysNoConnectionNow: Record<Locale, string> = { en: "there’s no connection", he: "אין חיבור" };

async function openView(app: Korvane, view: "tasks" | "notes" | "today" | "home" | "coach") {
  await app.hubCall("openMain", { view });
  await app.waitShown("main");
  await app.switchTo("main");
  await eventually(`the ${view} view`, () =>
    app.execute<boolean>("return !!document.querySelector(arguments[0]);", `.${view}-view`),
  );
}

const estimateField = ".task-panel input[type=number]";

const inHours = (hours: number) => new Date(Date.now() + hours * 3_600_000).toISOString();

describe("the server away and back", () => {
  // Late in the morning of the account's day, so the tasks of the next hours are today's.
  const korvane = useKorvane({ signedIn: true, serverRelay: true, timeZone: zoneAtHour(11) });
  const ids = { trip: "", plants: "", bank: "", note: "" };

  const live = (connected: boolean) =>
    eventually(
      connected ? "the live connection" : "the live connection lost",
      async () => (await korvane.app.hubState()).live.connected === connected,
      reconnection,
    );
  const server = () => {
    const { standIn, user } = korvane;
    return {
      task: async (id: string) =>
        (
          await standIn.request<{ items: ServerTask[] }>(user, "GET", "/tasks?status=todo&limit=200")
        ).items.find((t) => t.id === id),
      note: async (id: string) =>
        (await standIn.request<{ items: ServerNote[] }>(user, "GET", "/notes?limit=200")).items.find(
          (n) => n.id === id,
        ),
    };
  };

  test("with the server away, every change and every list says what happened, and nothing is saved", async () => {
    const { app, standIn, user } = korvane;
    ids.trip = (await standIn.createTask(user, "Plan the trip", { estimateMin: 50 })).id;
    ids.plants = (await standIn.createTask(user, "Water the plants", { scheduledAt: inHours(2) })).id;
    ids.bank = (await standIn.createTask(user, "Call the bank", { scheduledAt: inHours(3) })).id;
    ids.note = (
      await standIn.request<ServerNote>(user, "POST", "/notes", { title: "Groceries", body: "milk" })
    ).id;
    await live(true);
    const t = await texts(app);

    // A note open in its editor when the server goes.
    await openView(app, "notes");
    await page.openNote(app, "Groceries");
    await page.press(app, ".notes-view", "Groceries", t.edit);
    await korvane.server.down();
    await live(false);
    await page.fill(app, ".note-open textarea", "milk\nbread\neggs");
    await page.press(app, ".notes-view", null, t.save);
    await eventually(
      "the note's failure",
      async () => (await page.text(app, ".undo-bar")) === t.notSaved.offline,
    );
    // The long text stays where it was typed.
    expect(await page.value(app, ".note-open textarea")).toBe("milk\nbread\neggs");
    await eventually(
      "the offline line",
      async () => (await page.text(app, ".offline-notice")) === t.offlineNotice,
    );

    // A list opened while the server is away says it could not load; nothing claims an empty list.
    await openView(app, "tasks");
    await eventually("the tasks' failure", () => page.has(app, ".tasks-view .load-state", t.loadFailed));
    expect(await page.has(app, ".tasks-view", t.tasksEmpty)).toBe(false);

    // Back: the list that failed loads by itself with the reconnection.
    await korvane.server.up();
    await eventually(
      "the tasks after the reconnection",
      () => page.has(app, ".tasks-view .row", "Plan the trip"),
      reconnection,
    );
    await eventually("the offline line gone", async () => (await page.text(app, ".offline-notice")) === null);

    // The task panel open, and the server goes again.
    await page.press(app, ".tasks-view .row", "Plan the trip", "Plan the trip");
    await eventually("the panel", async () => (await page.value(app, estimateField)) === "50");
    await korvane.server.down();
    await live(false);
    await page.fill(app, estimateField, "35", true);
    await eventually(
      "the estimate's failure",
      async () => (await page.text(app, ".undo-bar")) === t.notSaved.offline,
    );
    // A short field shows the stored value again.
    await eventually("the stored estimate", async () => (await page.value(app, estimateField)) === "50");
    // The same value typed again once the server is back is saved.
    await korvane.server.up();
    await live(true);
    await page.fill(app, estimateField, "35", true);
    await eventually(
      "the estimate typed again, saved",
      async () => (await server().task(ids.trip))?.estimateMin === 35,
    );
    await korvane.server.down();
    await live(false);

    await page.press(app, ".tasks-view .row", "Water the plants", t.btnDone);
    await eventually(
      "the done's failure",
      async () => (await page.text(app, ".undo-bar")) === t.notSaved.offline,
    );
    expect(await page.has(app, ".tasks-view .row", "Water the plants")).toBe(true);

    // The day: the timeline and the fit-in list could not load, nor the bell once the window starts again.
    await openView(app, "today");
    await eventually("the timeline's failure", () =>
      page.has(app, ".timeline-card .load-state", t.loadFailed),
    );
    await eventually("the fit-in's failure", () => page.has(app, ".fit-in-card .load-state", t.loadFailed));
    expect(await page.has(app, ".fit-in-card", t.fitInEmpty)).toBe(false);
    await page.reload(app, ".today-view");
    await page.press(app, ".top-bar", null, t.notifOpen(0));
    await eventually("the bell's failure", () => page.has(app, ".notif-panel .load-state", t.loadFailed));
    expect(await page.has(app, ".notif-panel", t.notifEmpty)).toBe(false);
    await eventually(
      "the offline line",
      async () => (await page.text(app, ".offline-notice")) === t.offlineNotice,
    );

    // The Today widget, shown while the server is away.
    await app.hubCall("setWidgets", { today: { enabled: true, size: "medium", layer: "top" } });
    await app.waitShown("widget-today");
    await app.switchTo("widget-today");
    await eventually(
      "the widget's failure",
      async () => (await page.text(app, ".today-left")) === t.loadFailed,
    );
    expect(await page.has(app, ".wframe", t.widgetLeftToday(0))).toBe(false);

    // Nothing the user was told was not saved reached the server.
    const s = server();
    expect((await s.note(ids.note))?.body).toBe("milk");
    expect(await s.task(ids.trip)).toMatchObject({ estimateMin: 35, status: "todo" });
    expect(await s.task(ids.plants)).toMatchObject({ status: "todo" });
  }, 300_000);

  test("once the server is back, every view and widget shows the server's state", async () => {
    const { app, standIn, user } = korvane;
    const t = await texts(app);
    // Changed elsewhere while this computer could not hear of it.
    await standIn.createTask(user, "Buy stamps", { scheduledAt: inHours(4) });
    await standIn.request(user, "PATCH", `/tasks/${ids.bank}`, { status: "done" });
    await korvane.server.up();
    await live(true);
    await app.switchTo("widget-today");
    await eventually(
      "the widget with the server's day",
      () => page.has(app, ".today-list", "Buy stamps"),
      reconnection,
    );
    expect(await page.text(app, ".today-left")).not.toBe(t.loadFailed);
    await app.switchTo("main");
    await eventually("the timeline with the server's day", () =>
      page.has(app, ".timeline-card", "Buy stamps"),
    );
    await eventually("the fit-in list", () => page.has(app, ".fit-in-card", "Plan the trip"));
    await eventually("the bell's list", () => page.has(app, ".notif-panel", t.notifEmpty));
    expect(await page.text(app, ".offline-notice")).toBeNull();
    // The task done elsewhere is gone from the open tasks.
    await openView(app, "tasks");
    await eventually("the open tasks", () => page.has(app, ".tasks-view .row", "Water the plants"));
    expect(await page.has(app, ".tasks-view .row", "Call the bank")).toBe(false);
    await app.hubCall("setWidgets", { today: { enabled: false } });
  }, 120_000);

  test("a question to the coach refused with the server away: once it is back, no line says there is no connection", async () => {
    const { app } = korvane;
    const t = await texts(app);
    const question = "What should I do first?";
    await openView(app, "coach");
    await korvane.server.down();
    await live(false);
    await page.fill(app, ".chat-input input", question);
    await page.press(app, ".chat-input", null, t.chatSend);
    // It comes back into the field, saying why.
    await eventually(
      "the question's failure",
      async () => (await page.text(app, ".chat-failed")) === t.notSaved.offline,
    );
    expect(await page.value(app, ".chat-input input")).toBe(question);

    await korvane.server.up();
    await live(true);
    await eventually(
      "the conversation loaded again",
      async () => !(await page.has(app, ".coach-view", t.loadFailed)),
    );
    await eventually("the offline line gone", async () => (await page.text(app, ".offline-notice")) === null);
    const locale = (await app.hubState()).locale as Locale;
    expect(await page.has(app, "body", saysNoConnectionNow[locale])).toBe(false);
    // What happened is still told beside the question, which stays to be sent again.
    expect(await page.text(app, ".chat-failed")).toBe(t.notSaved.offline);
    expect(await page.value(app, ".chat-input input")).toBe(question);
  }, 120_000);

  test("gallery: the offline line, a change not saved, lists that could not load", async () => {
    const { app } = korvane;
    await openView(app, "tasks");
    try {
      await galleryShots(app, "main", "server-away", {
        // The switch of language needs the server; it goes after the view has loaded.
        prepare: async () => {
          await openView(app, "tasks");
          // The bell's list of the last picture closes.
          await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));");
          await eventually("the rows", () => page.has(app, ".tasks-view .row", "Water the plants"));
          await korvane.server.down();
          await live(false);
          const t = await texts(app);
          await eventually(
            "the offline line",
            async () => (await page.text(app, ".offline-notice")) === t.offlineNotice,
          );
          // Beside it the command field keeps its whole text.
          expect(
            await app.execute<boolean>(
              "const text = document.querySelector('.command-trigger-text'); return text.scrollWidth <= text.clientWidth;",
            ),
          ).toBe(true);
        },
        scenes: [
          {
            name: "not-saved",
            prepare: async (locale) => {
              const t = dictionaries[locale];
              await page.press(app, ".tasks-view .row", "Water the plants", t.btnDone);
              await eventually(
                "the failure",
                async () => (await page.text(app, ".undo-bar")) === t.notSaved.offline,
              );
            },
          },
          {
            name: "not-loaded",
            prepare: async (locale) => {
              const t = dictionaries[locale];
              await openView(app, "today");
              await page.reload(app, ".today-view");
              await page.press(app, ".top-bar", null, t.notifOpen(0));
              await eventually(
                "the failures",
                async () =>
                  (await page.has(app, ".notif-panel .load-state", t.loadFailed)) &&
                  (await page.has(app, ".fit-in-card .load-state", t.loadFailed)) &&
                  (await page.text(app, ".offline-notice")) === t.offlineNotice,
              );
            },
          },
          {
            // The home view: no card claims a clear day, and the focus card offers no start.
            name: "home-not-loaded",
            prepare: async (locale) => {
              const t = dictionaries[locale];
              await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));");
              await openView(app, "home");
              await page.reload(app, ".home-view");
              await eventually(
                "the home view's failures",
                async () =>
                  (await page.text(app, ".focus-card-failed")) === t.loadFailed &&
                  (await page.has(app, ".home-view .load-state", t.loadFailed)) &&
                  (await page.text(app, ".offline-notice")) === t.offlineNotice,
              );
            },
          },
        ],
        restore: () => korvane.server.up(),
      });
      await app.hubCall("setWidgets", { today: { enabled: true, size: "medium", layer: "top" } });
      await app.waitShown("widget-today");
      await galleryShots(app, "widget-today", "server-away-today", {
        prepare: async (locale) => {
          await korvane.server.down();
          await live(false);
          await page.reload(app, ".wframe");
          await eventually(
            "the widget's failure",
            async () => (await page.text(app, ".today-left")) === dictionaries[locale].loadFailed,
          );
        },
        restore: () => korvane.server.up(),
      });
    } finally {
      await korvane.server.up();
      await app.hubCall("setWidgets", { today: { enabled: false } }).catch(() => undefined);
    }
  }, 420_000);
});
