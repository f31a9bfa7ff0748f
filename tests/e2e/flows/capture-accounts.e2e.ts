// Captures made offline wait for the account they were made under: another
// account signing in on this computer in between gets none of them, and the
// first account gets each once when it is back. Text typed into the capture
// widget while its capture is on the way stays; and after a sign-out, the next
// account is offered nothing the first left here (a paused focus, unsent text).
import { describe, expect, test } from "vitest";
import { dictionaries } from "../../../src/shared/strings";
import { widgetLabel } from "../../../src/shared/widgets";
import { clickButton, eventually, focusViewCard, useKorvane } from "../harness";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser } from "../harness/stand-in";

const en = dictionaries.en;
const slow = { timeout: 30_000 };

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

  test("after a sign-out the next account is offered nothing of the first: no paused focus, no unsent text", async () => {
    const { app, standIn } = korvane;
    await connected();
    await app.hubCall("setLocale", "en");

    // The first account pauses a focus on a task of its own and leaves a question unsent.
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
    await openView(app, "coach", ".coach-view");
    await eventually(
      "a question typed",
      () => typeInto(app, ".chat-input input", "Should I take the offer?"),
      slow,
    );
    expect(await localStorageOf(app, ["focusPaused", "drafts", "captureWidgetDraft"])).not.toContain(null);

    // Sign-out from the settings.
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
    await clickButton(app, en.unpair);
    await eventually("the sign-in screen", () => has(app, "form.sign-in-card"), slow);
    expect(await localStorageOf(app, ["focusPaused", "focusStep", "drafts", "captureWidgetDraft"])).toEqual([
      null,
      null,
      null,
      null,
    ]);

    // Another account signs in on this computer.
    const second = await standIn.signUp("Second again");
    await signIn(second);
    await openView(app, "focus", ".focus-view");
    await eventually("the setup", async () => (await focusViewCard(app)) === "before", slow);
    expect(await has(app, ".focus-paused")).toBe(false);
    await openView(app, "coach", ".coach-view");
    expect(await fieldValue(app, ".chat-input input")).toBe("");
    await app.switchTo(widgetLabel("capture"));
    await eventually(
      "the widget started again",
      async () => (await fieldValue(app, ".capture-box input")) === "",
      slow,
    );
  }, 180_000);
});
