// Captures made offline wait for the account they were made under: another
// account signing in on this computer in between gets none of them, and the
// first account gets each once when it is back. Text typed into the capture
// widget while its capture is on the way stays. Text typed and not sent waits
// through a sign-out for its own account, which is offered it again; the next
// account is offered nothing the first left here (a paused focus, unsent text).
import { describe, expect, test } from "vitest";
import { dictionaries } from "../../../src/shared/strings";
import { widgetLabel } from "../../../src/shared/widgets";
import { clickButton, eventually, fillField, focusViewCard, readDeviceToken, useKorvane } from "../harness";
import { openNote } from "../harness/page";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser } from "../harness/stand-in";

const en = dictionaries.en;
const slow = { timeout: 30_000 };
const password = "correct horse battery staple";

// Sets a field through its own setter, so that React sees it; true once it holds the value.
const typeInto = (app: Korvane, selector: string, value: string) =>
  app.execute<boolean>(
    `const [selector, value] = arguments;
    const field = document.querySelector(selector);
    if (!field || field.disabled) return false;
    const proto = Object.getPrototypeOf(field);
    Object.getOwnPropertyDescriptor(proto, "value").set.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return field.value === value;`,
    selector,
    value,
  );

const fieldValue = (app: Korvane, selector: string) =>
  app.execute<string | null>("return document.querySelector(arguments[0])?.value ?? null;", selector);

const has = (app: Korvane, selector: string) =>
  app.execute<boolean>("return !!document.querySelector(arguments[0]);", selector);

async function openView(app: Korvane, view: string, selector: string) {
  await app.switchTo("main");
  await app.hubCall("openMain", { view });
  await app.waitShown("main", slow.timeout);
  await app.switchTo("main");
  await eventually(`the ${view} view`, () => has(app, selector), slow);
}

const localStorageOf = (app: Korvane, keys: string[]) =>
  app.execute<(string | null)[]>("return arguments[0].map((k) => localStorage.getItem(k));", keys);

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

  test("a capture widget typed into while its capture is on the way keeps what was typed after it", async () => {
    const { app, server, standIn, user: first } = korvane;
    await connected();
    await app.hubCall("setLocale", "en");
    await app.hubCall("setWidgets", { capture: { enabled: true, size: "medium" } });
    const label = widgetLabel("capture");
    await app.waitShown(label, slow.timeout);
    await app.switchTo(label);
    const field = ".capture-box input";
    await eventually("the widget's field", () => typeInto(app, field, "buy quinces"), slow);
    server.hold();
    try {
      await app.execute("document.querySelector('.capture-box').requestSubmit();");
      await eventually(
        "the capture on its way",
        async () =>
          (await app.execute("return document.querySelector('.capture-status')?.textContent;")) ===
          en.captureSending,
      );
      // Typed while the capture waits for the server: the field stays open to typing.
      expect(await typeInto(app, field, "buy quinces call the clinic")).toBe(true);
    } finally {
      server.release();
    }
    await eventually(
      "only what was sent taken out",
      async () => (await fieldValue(app, field)) === "call the clinic",
      slow,
    );
    await eventually(
      "the capture at the server, once",
      async () => (await tasksWith(first, "quinces")).length === 1,
      slow,
    );
    expect(await tasksWith(first, "clinic")).toEqual([]);
    expect(await standIn.tasks(first)).not.toHaveLength(0);
  }, 120_000);

  test("text left unsent waits through a sign-out for its own account; the next account is offered nothing of the first", async () => {
    const { app, server, standIn, user: first } = korvane;
    await connected();
    await app.hubCall("setLocale", "en");
    await app.hubCall("setWidgets", { capture: { enabled: true, size: "medium" } });
    const note = await standIn.request<{ id: string }>(first, "POST", "/notes", {
      title: "Groceries",
      body: "milk",
    });

    // The first account pauses a focus on a task of its own.
    await openView(app, "focus", ".focus-view");
    await eventually(
      "a new task chosen",
      () =>
        app.execute<boolean>(
          `const select = [...document.querySelectorAll(".focus-view select")][0];
          const option = select && [...select.options].find((o) => o.value === "new");
          if (!option) return false;
          Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, "new");
          select.dispatchEvent(new Event("change", { bubbles: true }));
          return select.value === "new";`,
        ),
      slow,
    );
    await eventually(
      "the new task's title",
      () =>
        typeInto(
          app,
          `.focus-view input[aria-label="${en.focusNewTask}"]`,
          "Draft the first account's offer",
        ),
      slow,
    );
    await clickButton(app, en.focusStart(15));
    await eventually("the focus running", async () => (await focusViewCard(app)) === "running", slow);
    await clickButton(app, `⏸️ ${en.focusPause}`);
    await eventually("the paused card", async () => (await focusViewCard(app)) === "paused", slow);

    // It leaves a question, a note's text and a widget's line typed and not sent.
    const unsent = {
      question: "Should I take the offer?",
      note: "milk\nbread\nthe first account's eggs",
      line: "call the clinic about the results",
    };
    await openView(app, "coach", ".coach-view");
    await eventually("a question typed", () => typeInto(app, ".chat-input input", unsent.question), slow);
    await openView(app, "notes", ".notes-view");
    await openNote(app, "Groceries");
    await clickButton(app, en.edit);
    await eventually("a note's text typed", () => typeInto(app, ".note-open textarea", unsent.note), slow);
    await app.switchTo(widgetLabel("capture"));
    await eventually("a line typed", () => typeInto(app, ".capture-box input", unsent.line), slow);
    await app.switchTo("main");
    expect(await localStorageOf(app, ["focusPaused", "drafts", "captureWidgetDraft"])).not.toContain(null);

    const signOut = async () => {
      await app.switchTo("main");
      await app.hubCall("openMain", { view: "settings" });
      await eventually(
        "the general section",
        () =>
          app.execute<boolean>(
            `const item = document.querySelectorAll(".settings-nav .nav-item")[0];
            item?.click();
            return !!item && item.classList.contains("active");`,
          ),
        slow,
      );
      await clickButton(app, en.unpair);
      await eventually("the confirmation", () => has(app, ".settings-confirm"), slow);
      // The confirmation says only what the sign-out does.
      expect(
        await app.execute<string>("return document.querySelector('.settings-confirm').textContent;"),
      ).toContain(en.unpairConfirm);
      await clickButton(app, en.unpair);
      await eventually("the sign-in screen", () => has(app, "form.sign-in-card"), slow);
    };
    const signInOnScreen = async (user: SignedUpUser) => {
      await fillField(app, en.pairServerUrl, server.url);
      await fillField(app, en.authEmail, user.email);
      await fillField(app, en.authPassword, password);
      await app.execute("document.querySelector('form.sign-in-card button[type=submit]').click();");
      await eventually("the shell", () => has(app, ".main-shell"), slow);
      await connected();
    };
    const widgetLine = async () => {
      await app.switchTo(widgetLabel("capture"));
      return fieldValue(app, ".capture-box input");
    };

    await signOut();
    // The sign-out forgets the sign-in and the paused focus; the unsent text waits for its account.
    expect(await localStorageOf(app, ["focusPaused", "focusStep", "deviceId", "accountId"])).toEqual([
      null,
      null,
      null,
      null,
    ]);
    expect(await widgetLine()).toBe("");

    // The same account signs in again on this computer: each is offered where it was typed.
    await app.switchTo("main");
    await signInOnScreen(first);
    await openView(app, "coach", ".coach-view");
    await eventually(
      "the question offered again",
      async () => (await fieldValue(app, ".chat-input input")) === unsent.question,
      slow,
    );
    await openView(app, "notes", ".notes-view");
    await openNote(app, "Groceries");
    await eventually(
      "the note's text offered again",
      async () => (await fieldValue(app, ".note-open textarea")) === unsent.note,
      slow,
    );
    await eventually(
      "the widget's line offered again",
      async () => (await widgetLine()) === unsent.line,
      slow,
    );
    // Nothing of it was sent meanwhile (the sign-out ended the first token: the new one asks).
    const again = { ...first, token: (await readDeviceToken()) ?? "" };
    const notes = await standIn.request<{ items: { id: string; body: string }[] }>(
      again,
      "GET",
      "/notes?limit=200",
    );
    expect(notes.items.find((n) => n.id === note.id)?.body).toBe("milk");
    expect(await tasksWith(again, "clinic")).toEqual([]);

    // Another account signs in on this computer: none of it appears.
    await signOut();
    const second = await standIn.signUp("Second again");
    await signInOnScreen(second);
    await openView(app, "focus", ".focus-view");
    await eventually("the setup", async () => (await focusViewCard(app)) === "before", slow);
    expect(await has(app, ".focus-paused")).toBe(false);
    await openView(app, "coach", ".coach-view");
    expect(await fieldValue(app, ".chat-input input")).toBe("");
    await eventually("the widget started again", async () => (await widgetLine()) === "", slow);
  }, 240_000);
});
