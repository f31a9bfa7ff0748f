// The first-use setup after a sign-up and the settings view, against the
// stand-in server: the messenger link through the stand-in's bot page, the
// calendar through its consent, the widgets, the theme and language, start at
// login, sign-out and deletion.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, test } from "vitest";
import { type Dictionary, dictionaries, type Locale } from "../../../src/shared/strings";
import { onboardingSteps } from "../../../src/windows/main/onboarding/steps";
import { type SettingsSection, settingsSections } from "../../../src/windows/main/views/settings/rules";
import {
  clickButton,
  clickButtonIfShown,
  eventually,
  fillField,
  readDeviceToken,
  textOf,
  useKorvane,
} from "../harness";
import { galleryShots } from "../harness/gallery";
import { press } from "../harness/keyboard";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser } from "../harness/stand-in";

const password = "correct horse battery staple";

const has = (app: Korvane, selector: string) =>
  app.execute<boolean>("return !!document.querySelector(arguments[0]);", selector);

async function texts(app: Korvane): Promise<Dictionary> {
  return dictionaries[(await app.hubState()).locale as Locale];
}

// The box whose label reads `name`: with `press`, clicked once when usable and
// not yet `on`. True once it is usable and `on`, or when it was just clicked.
const checkScript = `
const [name, on, press] = arguments;
const label = [...document.querySelectorAll("label")].find((l) => l.textContent.trim() === name);
const box = label?.querySelector("input[type=checkbox]");
if (!box || box.disabled) return false;
if (box.checked === on) return true;
if (!press) return false;
box.click();
return true;`;

/** Ticks or unticks the box, then waits until it shows that and can be used again. */
async function setCheck(app: Korvane, name: string, on: boolean): Promise<void> {
  await eventually(`the box ${name}`, () => app.execute<boolean>(checkScript, name, on, true));
  await eventually(`the box ${name} ${on ? "ticked" : "unticked"}`, () =>
    app.execute<boolean>(checkScript, name, on, false),
  );
}

async function openSection(app: Korvane, section: SettingsSection): Promise<void> {
  const t = await texts(app);
  await eventually(`the ${section} section`, () =>
    app.execute<boolean>(
      `const item = document.querySelectorAll(".settings-nav .nav-item")[arguments[0]];
       item?.click();
       return !!item && item.textContent.includes(arguments[1]) && item.classList.contains("active");`,
      settingsSections.indexOf(section),
      t.settingsSections[section],
    ),
  );
}

const openSettings = async (app: Korvane) => {
  await app.hubCall("openMain", { view: "settings" });
  await app.switchTo("main");
  await eventually("the settings view", () => has(app, ".settings-view"));
};

/** Opens the account's deletion and confirms it with a wrong password; waits for the refusal. */
async function refuseDeletion(app: Korvane, t: Dictionary): Promise<void> {
  await clickButton(app, t.deleteAccount);
  await fillField(app, t.deleteAccountPassword, "not the password");
  await clickButton(app, t.deleteAccountConfirm);
  await eventually(
    "the refusal",
    async () => (await textOf(app, ".settings-section [role=alert]")) === t.deleteWrongPassword,
  );
}

/** Leaves the settings view and comes back: what the view kept (the sign-out's confirmation) is gone. */
const reopenSettings = async (app: Korvane) => {
  await app.hubCall("openMain", { view: "home" });
  await eventually("the settings view left", async () => !(await has(app, ".settings-view")));
  await openSettings(app);
};

describe("first-use setup and settings", () => {
  const korvane = useKorvane();
  let account: SignedUpUser;

  test("a sign-up leads through the setup; a restart in the middle starts it again", {
    timeout: 90_000,
  }, async () => {
    let { app } = korvane;
    const { standIn } = korvane;
    await app.waitShown("main", 30_000);
    await app.switchTo("main");
    const t = await texts(app);
    await clickButton(app, t.authToSignUp);
    const email = `e2e-${crypto.randomUUID()}@example.com`;
    await fillField(app, t.pairServerUrl, standIn.url);
    await fillField(app, t.authEmail, email);
    await fillField(app, t.authPassword, password);
    await app.execute("document.querySelector('form.sign-in-card button[type=submit]').click();");
    await eventually("the setup", () => has(app, ".onboarding-card"));
    const token = await readDeviceToken();
    account = { email, token: token!, deviceId: "" };

    await clickButton(app, t.onbNext);
    await eventually(
      "the messenger step",
      async () => (await textOf(app, ".onboarding-card h1")) === t.onbTelegramTitle,
    );
    app = await korvane.restart();
    await eventually("the main page", async () => {
      await app.switchTo("main");
      return true;
    });
    await app.hubCall("openMain", {});
    await app.waitShown("main", 30_000);
    await eventually(
      "the setup again, from its first step",
      async () => (await textOf(app, ".onboarding-card h1")) === t.onbWelcome,
    );
  });

  test("gallery: every step of the setup", async () => {
    const { app } = korvane;
    for (const [index, step] of onboardingSteps.entries()) {
      await galleryShots(app, "main", `onboarding-${step}`, {
        prepare: async (locale) => {
          const t = dictionaries[locale];
          await eventually(`step ${index + 1}`, async () => {
            const line = (await textOf(app, ".onboarding-step")) ?? "";
            if (line === t.onbStep(index + 1, onboardingSteps.length)) return true;
            await app.execute("document.querySelector('.onboarding-foot .primary')?.click();");
            return false;
          });
          await eventually("the step's content", () => has(app, ".onboarding-content > *"));
          await app.execute("document.activeElement?.blur();");
        },
      });
      // Back to the first step for the next round.
      for (let i = 0; i < index; i++)
        await app.execute("document.querySelector('.onboarding-foot .ghost')?.click();");
    }
  }, 240_000);

  test("the messenger links through the stand-in's bot, the calendar through its consent; Done with two widgets ends on the home view", {
    timeout: 60_000,
  }, async () => {
    const { app, standIn } = korvane;
    const t = await texts(app);
    await clickButton(app, t.onbNext);
    await eventually(
      "the messenger step",
      async () => (await textOf(app, ".onboarding-card h1")) === t.onbTelegramTitle,
    );
    await clickButton(app, t.telegramLink);
    await eventually("a link code", () => has(app, ".settings-code"));
    const line = (await textOf(app, ".settings-code")) ?? "";
    const code = /\/start (\S+)/.exec(line)?.[1];
    expect(code).toBeTruthy();
    const reply = await fetch(`${standIn.url}/sim/telegram/${code}`, { method: "POST" });
    expect(reply.ok).toBe(true);
    await eventually("the link to show", () => has(app, ".telegram-status.ok"));
    expect(await has(app, ".settings-code")).toBe(false);

    await clickButton(app, t.onbNext);
    await eventually(
      "the calendar step",
      async () => (await textOf(app, ".onboarding-card h1")) === t.onbCalendarTitle,
    );
    await clickButton(app, t.calendarConnect);
    await eventually(
      "the wait for the approval",
      async () => (await textOf(app, ".calendar-status")) === t.calendarWaiting,
    );
    const consentPage = `${standIn.url}/sim/calendar/consent?state=`;
    // The desktop's opener runs beside the program: its note may come a moment after the status.
    await eventually("the consent page opened", () =>
      app.openedLinks().some((link) => link.startsWith(consentPage)),
    );
    expect(app.openedLinks().filter((link) => link.startsWith(consentPage))).toHaveLength(1);
    expect((await standIn.answerCalendarConsent(account)).connected).toBe(true);
    // The control asks again every 3 s while it waits.
    await eventually(
      "the calendar connected",
      async () => (await textOf(app, ".calendar-status"))?.startsWith(t.calendarConnected),
      { timeout: 20_000 },
    );
    await clickButton(app, t.onbNext);
    await eventually(
      "the widgets step",
      async () => (await textOf(app, ".onboarding-card h1")) === t.onbWidgetsTitle,
    );
    await setCheck(app, `${t.widgetNames.capture} · ${t.onbWidgetWhy.capture}`, false);
    await clickButton(app, t.onbFinish);
    await eventually("the shell", () => has(app, ".main-shell"));
    expect(await app.execute("return localStorage.getItem('onboarding');")).toBe("done");
    const widgets = (await app.hubState()).widgets;
    expect([widgets.today.enabled, widgets.focus.enabled, widgets.capture.enabled]).toEqual([
      true,
      true,
      false,
    ]);
    await eventually("their windows", async () => {
      const shown = await app.shownLabels();
      return shown.some((l) => l.includes("today")) && !shown.some((l) => l.includes("capture"));
    });
  });

  test("the settings show the calendar connected in the setup", async () => {
    const { app } = korvane;
    await openSettings(app);
    await openSection(app, "calendar");
    const t = await texts(app);
    await eventually("the connected calendar", async () =>
      (await textOf(app, ".calendar-status"))?.startsWith(t.calendarConnected),
    );
    expect(await clickButtonIfShown(app, t.calendarConnect)).toBe(false);
  });

  test("gallery: every section of the settings", async () => {
    const { app } = korvane;
    await openSettings(app);
    for (const section of settingsSections) {
      await galleryShots(app, "main", `settings-${section}`, {
        prepare: async () => {
          await openSection(app, section);
          // A list says Loading… until its load is done: the picture shows what loaded.
          const { loading } = await texts(app);
          await eventually(
            "the section's content",
            async () =>
              (await has(app, ".settings-panel > *")) &&
              (await textOf(app, ".settings-panel .load-state")) !== loading,
          );
          await app.execute("document.activeElement?.blur();");
        },
      });
    }
  }, 400_000);

  test("gallery: the sign-out's confirmation, and the deletion's after a refused password", async () => {
    const { app } = korvane;
    // Each picture starts from a view opened anew: a confirmation it kept would take the click.
    const confirmation = (section: SettingsSection, open: (t: Dictionary) => Promise<void>) =>
      galleryShots(app, "main", `settings-${section}-confirm`, {
        prepare: async (locale) => {
          await reopenSettings(app);
          await openSection(app, section);
          await open(dictionaries[locale]);
          await app.execute("document.activeElement?.blur();");
        },
      });
    await confirmation("general", async (t) => {
      await clickButton(app, t.unpair);
      await eventually("the confirmation", () => has(app, ".settings-confirm[role=alertdialog]"));
    });
    await confirmation("data", (t) => refuseDeletion(app, t));
    await reopenSettings(app);
  }, 120_000);

  test("widgets switched in the settings come and go on the desktop", async () => {
    const { app } = korvane;
    await openSection(app, "widgets");
    const t = await texts(app);
    await setCheck(app, t.widgetNames.braindump, true);
    await eventually("the brain-dump widget", async () =>
      (await app.shownLabels()).some((l) => l.includes("braindump")),
    );
    await setCheck(app, t.widgetNames.braindump, false);
    await eventually(
      "no brain-dump widget",
      async () => !(await app.shownLabels()).some((l) => l.includes("braindump")),
    );
  });

  test("theme and language from the settings reach every window", async () => {
    const { app } = korvane;
    await openSection(app, "appearance");
    let t = await texts(app);
    await app.execute(
      "[...document.querySelectorAll('.seg')].find((l) => l.textContent === arguments[0])?.click();",
      t.themes.dark,
    );
    await eventually("the dark theme", async () => (await app.hubState()).appearance.theme === "dark");
    const widget = (await app.shownLabels()).find((l) => l.startsWith("widget"));
    expect(widget).toBeTruthy();
    await app.switchTo(widget!);
    await eventually(
      "the widget in the dark theme",
      async () => (await app.execute<string>("return document.documentElement.dataset.theme;")) === "dark",
    );
    await app.switchTo("main");
    await openSection(app, "account");
    t = await texts(app);
    const other: Locale = (await app.hubState()).locale === "he" ? "en" : "he";
    await eventually("the language choice", () =>
      app.execute<boolean>(
        "const l = [...document.querySelectorAll('.seg')].find((l) => l.textContent === arguments[0]); l?.click(); return !!l;",
        t.languages[other],
      ),
    );
    await eventually("the new language", async () => (await app.hubState()).locale === other);
    await eventually(
      "the main window in it",
      async () => (await app.execute<string>("return document.documentElement.lang;")) === other,
    );
    await app.switchTo(widget!);
    await eventually(
      "the widget in it",
      async () => (await app.execute<string>("return document.documentElement.lang;")) === other,
    );
    await app.switchTo("main");
    await app.hubCall("setAppearance", { theme: "light" });
  });

  test("start at login writes and removes the autostart entry", async () => {
    const { app, home } = korvane;
    await openSection(app, "general");
    const t = await texts(app);
    const folder = path.join(home.dir, ".config", "autostart");
    const entries = () => (fs.existsSync(folder) ? fs.readdirSync(folder) : []);
    // The first sign-in switched it on.
    await eventually("the entry of the first sign-in", () => entries().length === 1);
    await setCheck(app, t.autostart, false);
    await eventually("no autostart entry", () => entries().length === 0);
    await setCheck(app, t.autostart, true);
    await eventually("an autostart entry", () => entries().length === 1);
    const entry = fs.readFileSync(path.join(folder, entries()[0]!), "utf8");
    expect(entry).toMatch(/^Exec=.*korvane/m);
    expect(entry).toMatch(/^X-GNOME-Autostart-enabled=true$/m);
  });

  test("the account's confirmations take the keyboard's focus; the deletion's gives it back on Escape", async () => {
    const { app } = korvane;
    await openSettings(app);
    const t = await texts(app);
    const focusOn = (name: string) =>
      app.execute(
        "[...document.querySelectorAll('.settings-panel button')].find((b) => b.textContent.trim() === arguments[0])?.focus();",
        name,
      );
    const focused = (what: string, script: string, ...args: unknown[]) =>
      eventually(what, () => app.execute<boolean>(`const el = document.activeElement; ${script}`, ...args));

    await openSection(app, "data");
    await focusOn(t.deleteAccount);
    await press(app, "Return");
    await focused(
      "the focus in the password field",
      "return el?.getAttribute('type') === 'password' && !!el.closest('form.settings-confirm');",
    );
    await press(app, "Escape");
    await focused(
      "the focus back on the link, the confirmation closed",
      "return el?.textContent.trim() === arguments[0] && !document.querySelector('form.settings-confirm');",
      t.deleteAccount,
    );

    await openSection(app, "general");
    await focusOn(t.unpair);
    await press(app, "Return");
    await focused(
      "the focus on the confirmation's own button",
      "return el?.textContent.trim() === arguments[0] && !!el.closest('[role=alertdialog]');",
      t.unpair,
    );
    await reopenSettings(app);
  });

  test("sign-out from the settings brings the sign-in screen back; signing in again", async () => {
    const { app, standIn } = korvane;
    await openSettings(app);
    await openSection(app, "general");
    const t = await texts(app);
    await clickButton(app, t.unpair);
    await eventually("the confirmation", () => has(app, ".settings-confirm"));
    await clickButton(app, t.unpair);
    await eventually("the sign-in screen", () => has(app, "form.sign-in-card"));
    await fillField(app, t.pairServerUrl, standIn.url);
    await fillField(app, t.authEmail, account.email);
    await fillField(app, t.authPassword, password);
    await app.execute("document.querySelector('form.sign-in-card button[type=submit]').click();");
    await eventually("the shell", () => has(app, ".main-shell"));
    account = { ...account, token: (await readDeviceToken())! };
  });

  test("deleting the account: a wrong password refuses, the right one signs out and the account is gone, with the text it left unsent", async () => {
    const { app, standIn } = korvane;
    const question = "Should I close my account?";
    await app.hubCall("openMain", { view: "coach" });
    await app.switchTo("main");
    await eventually("a question typed and not sent", () =>
      app.execute<boolean>(
        `const field = document.querySelector(".chat-input input");
        if (!field) return false;
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[0]);
        field.dispatchEvent(new Event("input", { bubbles: true }));
        return (localStorage.getItem("drafts") ?? "").includes(arguments[0]);`,
        question,
      ),
    );
    await openSettings(app);
    await openSection(app, "data");
    const t = await texts(app);
    await refuseDeletion(app, t);
    expect(await has(app, ".main-shell")).toBe(true);
    await fillField(app, t.deleteAccountPassword, password);
    await clickButton(app, t.deleteAccountConfirm);
    await eventually("the sign-in screen", () => has(app, "form.sign-in-card"));
    await expect(standIn.request(account, "GET", "/me")).rejects.toThrow(/401/);
    const drafts = await app.execute<string | null>("return localStorage.getItem('drafts');");
    expect(drafts ?? "").not.toContain(question);
  });
});
