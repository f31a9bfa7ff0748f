// The brain dump, the break-down panel and the coach against the stand-in
// server: a dump of several lines reviewed and undone whole; a question asked
// from the capture window answered in the coach, and a change the coach asks
// consent for; a widget's break-down request over the tasks view, its steps
// taken. Each pictured in both languages and both themes.
import { describe, expect, test } from "vitest";
import type { Locale } from "../../../src/shared/model";
import { eventually, galleryShots, pressKeys, typeText, useKorvane } from "../harness";
import type { Korvane } from "../harness/korvane";
import { clickButton, textOf } from "../harness/page";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

interface ServerTask {
  id: string;
  title: string;
  status: string;
  parentId: string | null;
}

const slow = { timeout: 60_000 };

/** Every task of the account in the given states. */
async function tasksIn(standIn: StandIn, user: SignedUpUser, statuses: readonly string[]) {
  const all: ServerTask[] = [];
  for (const status of statuses) {
    const page = await standIn.request<{ items: ServerTask[] }>(
      user,
      "GET",
      `/tasks?status=${status}&limit=200`,
    );
    all.push(...page.items);
  }
  return all;
}

const openStates = ["inbox", "todo", "doing"] as const;

/** Puts `value` into the field matching `selector` the way typing does, so React sees it. */
function fill(app: Korvane, selector: string, value: string) {
  return app.execute<boolean>(
    `const [selector, value] = arguments;
    const field = document.querySelector(selector);
    if (!field || field.disabled) return false;
    field.focus();
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value").set.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return field.value === value;`,
    selector,
    value,
  );
}

const has = (app: Korvane, selector: string) =>
  app.execute<boolean>("return !!document.querySelector(arguments[0]);", selector);

/** Brings the main window up on `view` and waits for the view's root. */
async function openView(app: Korvane, view: string, root: string) {
  await eventually("the hub to sign in", async () => (await app.hubState()).paired, slow);
  await app.hubCall("openMain", { view });
  await app.waitShown("main", 30_000);
  await app.switchTo("main");
  await eventually(`the ${view} view`, () => has(app, root), slow);
}

/** Waits until the page shows English again (after a gallery put the locale back). */
const english = (app: Korvane) =>
  eventually("the page in English", () =>
    app.execute<boolean>("return document.documentElement.lang === 'en';"),
  );

const dumpLines = [
  "maybe learn the piano",
  "call the bank tomorrow at 10",
  "remind me to take the pills",
  "meeting with Dana tomorrow at 15:00",
  "note: gift ideas for Dana",
].join("\n");

/** What the gallery dumps in each language. */
const galleryDump: Record<Locale, string> = {
  en: dumpLines,
  he: [
    "אולי ללמוד פסנתר",
    "להתקשר לבנק מחר ב-10",
    "תזכיר לי לקחת כדורים",
    "פגישה עם דנה מחר ב-15:00",
    "רעיון: מתנה לדנה",
  ].join("\n"),
};

/** What the coach is asked to remember, in each language. */
const factToRemember: Record<Locale, string> = {
  en: "remember that I drink my tea without sugar",
  he: "תזכור שאני שותה תה בלי סוכר",
};

/** Presses the enabled submit button of the form matching `form`. */
const submit = (app: Korvane, form: string) =>
  eventually(`${form} sent`, () =>
    app.execute<boolean>(
      `const send = document.querySelector(arguments[0] + " button[type=submit]");
      if (!send || send.disabled) return false;
      send.click();
      return true;`,
      form,
    ),
  );

/** A dump typed and sent from the view; resolves once its review is shown. */
async function dumpAndReview(app: Korvane, text: string) {
  await eventually("the dump typed", () => fill(app, ".dump-input textarea", text), slow);
  await submit(app, ".dump-input form");
  await eventually("the review", () => has(app, ".dump-review .dump-item"), slow);
}

/** A request typed and sent to the coach; resolves once its confirmation is offered. */
async function askConsent(app: Korvane, text: string) {
  await eventually("the request typed", () => fill(app, ".chat-input input", text), slow);
  await submit(app, ".chat-input");
  await eventually("the confirmation", () => has(app, ".chat-reply-actions button.primary"), slow);
}

async function facts(standIn: StandIn, user: SignedUpUser) {
  return (await standIn.request<{ items: { fact: string }[] }>(user, "GET", "/memory/facts")).items;
}

describe("the brain dump, the break-down panel and the coach", () => {
  const korvane = useKorvane({ signedIn: true });

  test("a dump of several lines is sorted, reviewed, one item moved, and the whole dump undone", async () => {
    const { app, standIn, user } = korvane;
    await openView(app, "braindump", ".braindump-view");
    await english(app);
    await dumpAndReview(app, dumpLines);
    const review = (await textOf(app, ".dump-review")) ?? "";
    for (const part of [
      "Tasks",
      "Reminders",
      "Calendar",
      "Ideas",
      "Maybe / Later",
      "piano",
      "bank",
      "pills",
    ]) {
      expect(review).toContain(part);
    }
    expect(await app.execute<string>("return document.querySelector('.dump-input textarea').value;")).toBe(
      "",
    );
    const made = await tasksIn(standIn, user, openStates);
    expect(made.find((t) => /piano/.test(t.title))?.status).toBe("inbox");

    // The bank call goes to later: the server has it in the inbox.
    await eventually("Later pressed on the bank call", () =>
      app.execute<boolean>(`
        const row = [...document.querySelectorAll(".dump-item")].find((li) => /bank/.test(li.textContent));
        const later = row && [...row.querySelectorAll("button")].find((b) => b.textContent === "Later" && !b.disabled);
        later?.click();
        return !!later;`),
    );
    await eventually("the bank call in the inbox", async () =>
      (await tasksIn(standIn, user, ["inbox"])).some((t) => /bank/.test(t.title)),
    );
    await eventually("the bank call under later", () =>
      app.execute<boolean>(`
        const group = [...document.querySelectorAll(".dump-group")].find((g) => /Later/.test(g.querySelector("h3").textContent));
        return !!group && /bank/.test(group.textContent);`),
    );

    await clickButton(app, "Undo it all");
    await eventually("the review closed", async () => !(await has(app, ".dump-review")), slow);
    const left = await tasksIn(standIn, user, openStates);
    expect(left.filter((t) => /piano|bank/.test(t.title))).toEqual([]);
  }, 180_000);

  test("the dump pictured before and after its review, in both languages and both themes", async () => {
    const { app } = korvane;
    await openView(app, "braindump", ".braindump-view");
    // A new language builds the view anew: each picture types (and sends) its own dump.
    const before = await galleryShots(app, "main", "braindump-before", {
      prepare: async (locale) => {
        await eventually(
          "the dump typed",
          () => fill(app, ".dump-input textarea", galleryDump[locale]),
          slow,
        );
      },
    });
    const after = await galleryShots(app, "main", "braindump-review", {
      prepare: (locale) => dumpAndReview(app, galleryDump[locale]),
    });
    expect([...before, ...after]).toHaveLength(8);
  }, 240_000);

  test("“ask …” in the capture window opens the coach with the answer; a change asks consent first", async () => {
    const { app, standIn, user } = korvane;
    await english(app);
    await pressKeys("shift+super+space");
    await app.waitShown("capture", 30_000);
    await app.switchTo("capture");
    await eventually("the capture field focused and empty", () =>
      app.execute<boolean>(
        "const f = document.activeElement; return f?.classList.contains('command-input') && !f.disabled && f.value === '';",
      ),
    );
    const question = "/ask what is on today";
    await typeText(question);
    await eventually("the question typed", () =>
      app.execute<boolean>(
        "return document.querySelector('.command-input')?.value === arguments[0];",
        question,
      ),
    );
    await pressKeys("Return");
    await app.waitShown("main", 30_000);
    await app.switchTo("main");
    await eventually("the coach view", () => has(app, ".coach-view"), slow);
    await eventually(
      "the question and the coach's answer",
      () =>
        app.execute<boolean>(`
          const texts = [...document.querySelectorAll(".message")].map((m) => [m.className, m.textContent]);
          return texts.some(([c, t]) => c.includes("user") && t.includes("what is on today"))
            && texts.some(([c, t]) => c.includes("assistant") && !c.includes("thinking") && /today/i.test(t));`),
      slow,
    );

    await askConsent(app, factToRemember.en);
    expect(await textOf(app, ".chat-reply-actions")).toContain("💾 Remember");
    await clickButton(app, "💾 Remember");
    await eventually("the fact remembered", async () =>
      (await facts(standIn, user)).some((f) => /tea/.test(f.fact)),
    );
    await clickButton(app, "↩️ Undo");
    await eventually("the fact forgotten again", async () =>
      (await facts(standIn, user)).every((f) => !/tea/.test(f.fact)),
    );
    await eventually("the undo button gone", async () => !(await has(app, ".chat-reply-actions")));

    // A new language builds the view anew: each picture asks for its own confirmation.
    const files = await galleryShots(app, "main", "coach-confirmation", {
      prepare: (locale) => askConsent(app, factToRemember[locale]),
    });
    expect(files).toHaveLength(4);
  }, 240_000);

  test("a break-down request over the tasks view: the proposed steps taken", async () => {
    const { app, standIn, user } = korvane;
    const task = await standIn.createTask(user, "Clear out the garage");
    await openView(app, "tasks", ".tasks-list");
    // What the now/next widget sends when its break-down button is pressed.
    await app.hubCall("setBreakdownRequest", { taskId: task.id, title: task.title });
    await eventually("the proposed steps", () => has(app, ".breakdown-panel .breakdown-steps li"), slow);
    // A new language builds the panel anew, which asks for its proposal again.
    await galleryShots(app, "main", "breakdown-panel", {
      prepare: async () => {
        await eventually("the proposed steps", () => has(app, ".breakdown-panel .breakdown-steps li"), slow);
      },
    });
    await english(app);
    await clickButton(app, "✅ Break it down");
    await eventually("the panel closed", async () => !(await has(app, ".breakdown-panel")), slow);
    expect((await app.hubState()).breakdownRequest).toBeNull();
    const steps = (await tasksIn(standIn, user, openStates)).filter((t) => t.parentId === task.id);
    expect(steps.length).toBeGreaterThanOrEqual(2);
  }, 180_000);
});
