// The main window from a first start: signing in and up against the stand-in
// server, the shell's places and shortcuts, undo, sign-out, and the gallery.
import { describe, expect, test } from "vitest";
import { dictionaries } from "../../../src/shared/strings";
import { viewOrder } from "../../../src/shared/views";
import {
  clickButton,
  clickButtonIfShown,
  eventually,
  fillField,
  overlap,
  pressKeys,
  readDeviceToken,
  textOf,
  useKorvane,
  windowArea,
  within,
  workAreaOf,
} from "../harness";
import { galleryShots } from "../harness/gallery";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser } from "../harness/stand-in";

const he = dictionaries.he;
const password = "correct horse battery staple";

const signInShown = (app: Korvane) =>
  eventually("the sign-in screen", () =>
    app.execute<boolean>("return !!document.querySelector('form.sign-in-card');"),
  );
const shellShown = (app: Korvane) =>
  eventually("the shell", () => app.execute<boolean>("return !!document.querySelector('.main-shell');"));
const currentView = (app: Korvane) => textOf(app, ".nav-item.active .nav-label");
const submit = (app: Korvane) =>
  app.execute("document.querySelector('form.sign-in-card button[type=submit]').click();");

async function focusMain(app: Korvane): Promise<void> {
  await app.invoke("window.set_focus", { label: "main" });
  await eventually("the main window to have the focus", () =>
    app.execute<boolean>("return document.hasFocus();"),
  );
}

describe("the main window, from a first start", () => {
  const korvane = useKorvane();
  let account: SignedUpUser & { email: string };

  test("shows the sign-in screen, and in Hebrew right to left through its language link", async () => {
    const { app } = korvane;
    await app.waitShown("main");
    await app.switchTo("main");
    await signInShown(app);
    // This desktop's system language decides the first locale; the link switches it.
    if ((await app.execute<string>("return document.documentElement.lang;")) !== "he")
      await clickButton(app, he.languages.he);
    await eventually(
      "a Hebrew page",
      async () => (await textOf(app, ".sign-in-card h1")) === he.authTitle.signIn,
    );
    expect(
      await app.execute("return [document.documentElement.lang, document.documentElement.dir];"),
    ).toEqual(["he", "rtl"]);
    expect((await app.hubState()).locale).toBe("he");

    // The now/next strip came up first, placed by the shell: on the main window's screen,
    // off the main window and so off the sign-in form.
    await app.waitShown("widget");
    const strip = await windowArea(app, "widget");
    const main = await windowArea(app, "main");
    expect(overlap(strip, main), `strip ${JSON.stringify(strip)}, main ${JSON.stringify(main)}`).toBe(false);
    expect(within(strip, await workAreaOf(app, "main"))).toBe(true);
  });

  test.each([
    ["signIn", null],
    ["signUp", "authToSignUp"],
    ["forgot", "authForgot"],
  ] as const)("gallery: the sign-in screen in mode %s", async (mode, link) => {
    const { app } = korvane;
    await galleryShots(app, "main", `sign-in-${mode}`, {
      prepare: async (locale) => {
        const texts = dictionaries[locale];
        await clickButtonIfShown(app, texts.authToSignIn);
        if (link) await clickButton(app, texts[link]);
        await eventually(
          `the ${mode} form`,
          async () => (await textOf(app, ".sign-in-card h1")) === texts.authTitle[mode],
        );
        await app.execute("document.activeElement?.blur();");
        // The web view's own hint for a field that fails its check speaks the page's
        // language, also after the language changed while the program ran.
        if (mode === "signIn") {
          const hebrew = /[\u0590-\u05FF]/;
          await eventually(`the engine's hint in ${locale}`, async () => {
            const hint = await app.execute<string>(
              "const field = document.body.appendChild(document.createElement('input'));" +
                "field.type = 'url'; field.value = 'not an address';" +
                "const hint = field.validationMessage; field.remove(); return hint;",
            );
            if (hint === "" || hebrew.test(hint) !== (locale === "he"))
              throw new Error(`the hint reads "${hint}"`);
            return true;
          });
        }
      },
    });
  });

  test("gallery: the new-password form, after a code was asked for", async () => {
    const { app } = korvane;
    await galleryShots(app, "main", "sign-in-reset", {
      prepare: async (locale) => {
        const texts = dictionaries[locale];
        await clickButtonIfShown(app, texts.authToSignIn);
        await clickButton(app, texts.authForgot);
        await fillField(app, texts.pairServerUrl, korvane.standIn.url);
        await fillField(app, texts.authEmail, "someone@example.com");
        await submit(app);
        await eventually(
          "the reset form",
          async () => (await textOf(app, ".sign-in-card h1")) === texts.authTitle.reset,
        );
        await app.execute("document.activeElement?.blur();");
      },
    });
    await clickButton(app, he.authToSignIn);
  });

  test("gallery: the sign-in form after a failed check, and after a refused password", async () => {
    const { app, standIn } = korvane;
    const refusal = async (text: string) => {
      await submit(app);
      await eventually(`the error line ${text}`, async () => (await textOf(app, "[role=alert]")) === text);
      await app.execute("document.activeElement?.blur();");
    };
    await galleryShots(app, "main", "sign-in-refused", {
      prepare: async (locale) => {
        await clickButtonIfShown(app, dictionaries[locale].authToSignIn);
      },
      scenes: [
        {
          // Passes the field's own check (a URL), not the page's (no http or https server).
          name: "address",
          prepare: async (locale) => {
            const texts = dictionaries[locale];
            await fillField(app, texts.pairServerUrl, "ftp://example.com");
            await fillField(app, texts.authEmail, "dana@example.com");
            await fillField(app, texts.authPassword, "not the password");
            await refusal(texts.pairBadUrl);
          },
        },
        {
          // An address of its own for each picture: the stand-in limits failures per address.
          name: "password",
          prepare: async (locale, theme) => {
            const texts = dictionaries[locale];
            await fillField(app, texts.pairServerUrl, standIn.url);
            await fillField(app, texts.authEmail, `dana-${locale}-${theme}@example.com`);
            await fillField(app, texts.authPassword, "not the password");
            await refusal(texts.authWrongPassword);
          },
        },
      ],
    });
  });

  test("a wrong password shows its message", async () => {
    const { app, standIn } = korvane;
    const user = await standIn.signUp();
    await fillField(app, he.pairServerUrl, standIn.url);
    await fillField(app, he.authEmail, user.email);
    await fillField(app, he.authPassword, "not the password");
    await submit(app);
    await eventually(
      "the error line",
      async () => (await textOf(app, "[role=alert]")) === he.authWrongPassword,
    );
  });

  test("signing up creates the account and brings the shell; the token is in the Secret Service", async () => {
    const { app, standIn } = korvane;
    const email = `e2e-${crypto.randomUUID()}@example.com`;
    await clickButton(app, he.authToSignUp);
    await fillField(app, he.pairServerUrl, standIn.url);
    await fillField(app, he.authName, "Dana");
    await fillField(app, he.authEmail, email);
    await fillField(app, he.authPassword, password);
    await submit(app);
    // A new account is led through the first-use setup; skipping it brings the shell.
    await eventually("the first-use setup", () =>
      app.execute<boolean>("return !!document.querySelector('.onboarding-card');"),
    );
    expect(
      await app.execute("return [localStorage.getItem('serverUrl'), localStorage.getItem('onboarding')];"),
    ).toEqual([standIn.url, "pending"]);
    await clickButton(app, he.onbSkipAll);
    await shellShown(app);
    expect(await app.execute("return localStorage.getItem('onboarding');")).toBe("done");
    const token = await readDeviceToken();
    expect(token?.length).toBeGreaterThanOrEqual(40);
    const deviceId = await app.execute<string>("return localStorage.getItem('deviceId');");
    account = { email, token: token!, deviceId };
    const devices = await standIn.devices(account);
    expect(devices.find((d) => d.id === deviceId)?.name).toBe("Desktop (Linux)");
    await eventually("the hub to sign in", async () => (await app.hubState()).paired);
  });

  test("Control+1 to 9 reach the nine places and Control+K opens the palette, even from a text field", async () => {
    const { app } = korvane;
    await focusMain(app);
    for (const [i, view] of viewOrder.entries()) {
      await pressKeys(`ctrl+${i + 1}`);
      await eventually(
        `${view} after Control+${i + 1}`,
        async () => (await currentView(app)) === he.views[view],
      );
    }
    // A text field that keeps its keys to itself still lets the shortcut through.
    await app.execute(`
      const field = document.createElement("input");
      field.id = "e2e-field";
      field.addEventListener("keydown", (e) => e.stopPropagation());
      document.querySelector("main.view").prepend(field);
      field.focus();`);
    await pressKeys("ctrl+k");
    await eventually("the palette's field to have the focus", () =>
      app.execute<boolean>(
        "return document.activeElement?.closest('[role=dialog]') !== null && !!document.querySelector('.palette-overlay');",
      ),
    );
    await pressKeys("Escape");
    await eventually("the palette to close", () =>
      app.execute<boolean>("return !document.querySelector('.palette-overlay');"),
    );
    await app.execute("document.getElementById('e2e-field').remove();");
  });

  test("gallery: the shell", async () => {
    const { app } = korvane;
    await clickButton(app, he.views.home);
    await galleryShots(app, "main", "shell-home", {
      prepare: async () => {
        await app.execute("document.activeElement?.blur();");
        // The header's date shares its line with the greeting or the suggestion, never alone.
        expect(
          await app.execute<boolean>(`
            const box = (selector) => document.querySelector(selector).getBoundingClientRect();
            const date = box(".home-date");
            return [".home-greeting", ".home-suggestion"].some((part) => {
              const other = box(part);
              return other.top < date.bottom && date.top < other.bottom;
            });`),
        ).toBe(true);
      },
    });
  });

  test("gallery: the command palette", async () => {
    const { app } = korvane;
    // A new language builds the shell anew, palette closed: each picture opens it.
    await galleryShots(app, "main", "shell-palette", {
      prepare: async () => {
        await focusMain(app);
        await pressKeys("ctrl+k");
        await eventually("the palette", () =>
          app.execute<boolean>("return !!document.querySelector('.palette-overlay');"),
        );
      },
    });
    await pressKeys("Escape");
  });

  test("a change shows the undo bar, and Undo reverts it at the stand-in", async () => {
    const { app, standIn } = korvane;
    const task = await standIn.createTask(account, "Water the plants");
    await clickButton(app, he.views.tasks);
    await eventually("the new task's row", () =>
      app.execute<boolean>("return document.body.textContent.includes(arguments[0]);", task.title),
    );
    await app.execute(
      `const row = [...document.querySelectorAll("li, .task-row")].find((r) => r.textContent.includes(arguments[0]) && r.querySelector("button[aria-label='" + arguments[1] + "']"));
       row.querySelector("button[aria-label='" + arguments[1] + "']").click();`,
      task.title,
      he.btnDone,
    );
    await eventually("the undo bar", async () => (await textOf(app, ".undo-bar"))?.includes(he.undoQuestion));
    expect((await standIn.tasks(account)).find((t) => t.id === task.id)?.status).toBe("done");
    await clickButton(app, he.undo);
    await eventually("Undone", async () => (await textOf(app, ".undo-bar")) === he.undone);
    expect((await standIn.tasks(account)).find((t) => t.id === task.id)?.status).toBe("todo");
  });

  test("the last view comes back after a restart", async () => {
    await clickButton(korvane.app, he.views.notes);
    const app = await korvane.restart();
    await app.switchTo("main");
    await app.invoke("open_window", { label: "main" });
    await shellShown(app);
    expect(await currentView(app)).toBe(he.views.notes);
  });

  test("signing out through the hub brings the sign-in screen back with the address kept; signing in again", async () => {
    const { app, standIn } = korvane;
    await app.hubCall("unpair");
    await signInShown(app);
    expect(await app.execute("return document.querySelector('input[type=url]').value;")).toBe(standIn.url);
    await fillField(app, he.authEmail, account.email);
    await fillField(app, he.authPassword, password);
    await submit(app);
    await shellShown(app);
    expect(await readDeviceToken()).not.toBe(account.token);
    expect(await app.execute("return localStorage.getItem('serverUrl');")).toBe(standIn.url);
  });
});
