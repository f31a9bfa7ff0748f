// The today view against the stand-in server: "plan my day" from the capture
// window, a plan trimmed and approved onto the timeline, fit in, snooze; and its
// gallery (an empty day, a full day with the now line, a proposal).
import { describe, expect, test } from "vitest";
import { dictionaries } from "../../../src/shared/strings";
import { en } from "../../../src/shared/strings/en";
import {
  type KorvaneFixture,
  captureLine,
  eventually,
  galleryShots,
  useKorvane,
  zoneAtHour,
} from "../harness";
import type { Korvane } from "../harness/korvane";

// Eleven in the morning, give or take the minutes: the stand-in plans only from
// now to 21:00 of the account's day, so a run at any hour finds the same free afternoon.
const lateMorningZone = () => zoneAtHour(11);

interface ServerTask {
  id: string;
  title: string;
  status: string;
  scheduledAt: string | null;
}

// Steps that wait on the server and the live connection's reload.
const slow = { timeout: 30_000 };

const inMinutes = (minutes: number) => new Date(Date.now() + minutes * 60_000).toISOString();

/** The account at the stand-in server: what the flow puts there and reads back. */
function account({ standIn, user }: KorvaneFixture) {
  const post = <T>(path: string, body: unknown) => standIn.request<T>(user, "POST", path, body);
  return {
    post,
    addTask: (fields: Record<string, unknown>) => post<ServerTask>("/tasks", fields),
    /** The task of that title, in whatever state it is. */
    async task(title: string): Promise<ServerTask | undefined> {
      for (const status of ["todo", "doing", "snoozed", "done"]) {
        const { items } = await standIn.request<{ items: ServerTask[] }>(
          user,
          "GET",
          `/tasks?status=${status}&limit=200`,
        );
        const found = items.find((t) => t.title === title);
        if (found) return found;
      }
      return undefined;
    },
  };
}

// Page side: an entry of a list found by its title, a control in it by its accessible name.
const pressScript = `
const [entries, titleOf, title, name] = arguments;
const entry = [...document.querySelectorAll(entries)].find(
  (e) => (e.querySelector(titleOf)?.textContent ?? "").trim() === title);
const button = entry && [...entry.querySelectorAll("button")].find(
  (b) => !b.disabled && (b.getAttribute("aria-label") ?? b.textContent ?? "").trim() === name);
button?.click();
return !!button;`;

const lists = {
  timeline: [".timeline .tl-row", ".tl-text"],
  plan: [".plan-card .plan-block", ".plan-title"],
  fitIn: [".fit-in-card .fit-in-row", ".fit-in-title"],
} as const;
type ListName = keyof typeof lists;

const page = {
  /** The titles of a list, in order. */
  titles: (app: Korvane, list: ListName) =>
    app.execute<string[]>(
      "const [entries, titleOf] = arguments; return [...document.querySelectorAll(entries)].map((e) => (e.querySelector(titleOf)?.textContent ?? '').trim());",
      ...lists[list],
    ),
  /** Presses the enabled control `name` in the entry titled `title`; false when there is none. */
  press: (app: Korvane, list: ListName, title: string, name: string) =>
    app.execute<boolean>(pressScript, ...lists[list], title, name),
  /** The timeline as shown: each row's title, "now" for the marker. */
  timeline: (app: Korvane) =>
    app.execute<string[]>(`
      return [...document.querySelectorAll(".timeline > li")].map((li) =>
        li.classList.contains("now-marker") ? "now" : (li.querySelector(".tl-text")?.textContent ?? "").trim());`),
  text: (app: Korvane, selector: string) =>
    app.execute<string>("return document.querySelector(arguments[0])?.textContent ?? '';", selector),
  /** Clicks the enabled button of the view with this exact text. */
  click: (app: Korvane, text: string) =>
    app.execute<boolean>(
      `const button = [...document.querySelectorAll(".today-view button")].find(
        (b) => !b.disabled && b.textContent.trim() === arguments[0]);
      button?.click();
      return !!button;`,
      text,
    ),
};

async function openToday(app: Korvane) {
  await app.switchTo("main");
  await eventually("the hub to sign in", async () => (await app.hubState()).paired, { timeout: 30_000 });
  await app.hubCall("openMain", { view: "today" });
  await app.waitShown("main", 20_000);
  await app.switchTo("main");
  await eventually("the today view", () =>
    app.execute<boolean>("return !!document.querySelector('.today-view');"),
  );
}

describe("the today view against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true, timeZone: lateMorningZone() });
  const titles = { report: "Write the project report", emails: "Answer the emails", call: "Call the bank" };

  test("an empty day: no rows, no now line, nothing to fit in; pictured", async () => {
    const { app } = korvane;
    await openToday(app);
    await eventually(
      "the empty timeline and fit-in card",
      async () => {
        const timeline = await page.text(app, ".timeline-card");
        const fitIn = await page.text(app, ".fit-in-card");
        return timeline.includes(en.todayEmpty) && fitIn.includes(en.fitInEmpty);
      },
      slow,
    );
    expect(await page.timeline(app)).toEqual([]);
    expect(await galleryShots(app, "main", "today-empty")).toHaveLength(4);
  }, 120_000);

  test('"plan my day" in the capture window opens the proposal; one block out, the rest approved onto the timeline', async () => {
    const { app } = korvane;
    const s = account(korvane);
    await s.addTask({ title: titles.report, estimateMin: 60, priority: 1 });
    await s.addTask({ title: titles.emails, estimateMin: 15 });
    await s.addTask({ title: titles.call, estimateMin: 15 });
    // Away from the view first, so the plan request is what brings it back.
    await app.hubCall("openMain", { view: "home" });
    await eventually("the home view", () =>
      app.execute<boolean>("return !!document.querySelector('.home-view');"),
    );

    await captureLine(app, "plan my day");

    await app.waitShown("main", 20_000);
    await app.switchTo("main");
    const planned = await eventually(
      "the proposal with a time for each task",
      async () => {
        const shown = await page.titles(app, "plan");
        const times = await app.execute<string[]>(
          "return [...document.querySelectorAll('.plan-card .plan-time')].map((t) => t.textContent);",
        );
        return shown.length === 3 && times.every((t) => /^\d\d:\d\d$/.test(t)) && shown;
      },
      { timeout: 30_000 },
    );
    expect([...planned].sort()).toEqual(Object.values(titles).sort());

    expect(await page.press(app, "plan", titles.emails, en.planRemove)).toBe(true);
    await eventually("the block taken out", () =>
      app.execute<boolean>(
        `return [...document.querySelectorAll(".plan-block.removed .plan-title")].map((t) => t.textContent).join() === arguments[0];`,
        titles.emails,
      ),
    );
    expect(await page.click(app, en.planApprove)).toBe(true);

    await eventually(
      "the kept blocks on the server",
      async () => {
        const [report, call] = [await s.task(titles.report), await s.task(titles.call)];
        return !!report?.scheduledAt && !!call?.scheduledAt;
      },
      slow,
    );
    expect((await s.task(titles.emails))?.scheduledAt).toBeNull();
    await eventually(
      "the kept blocks on the timeline, the plan gone",
      async () => {
        const shown = await page.titles(app, "timeline");
        const cta = await page.text(app, ".plan-cta");
        return shown.includes(titles.report) && shown.includes(titles.call) && cta.includes(en.planButton);
      },
      slow,
    );
    expect(await page.titles(app, "timeline")).not.toContain(titles.emails);
  }, 180_000);

  test("fit in puts the task taken out into today's free time", async () => {
    const { app } = korvane;
    const s = account(korvane);
    await eventually(
      "the task in the fit-in card",
      async () => (await page.titles(app, "fitIn")).includes(titles.emails),
      slow,
    );
    expect(await page.press(app, "fitIn", titles.emails, en.fitInButton)).toBe(true);
    await eventually(
      "a time for it on the server",
      async () => !!(await s.task(titles.emails))?.scheduledAt,
      slow,
    );
    // The timeline holds only today: the time given is today's.
    await eventually(
      "on the timeline, off the fit-in card",
      async () => {
        const onTimeline = (await page.titles(app, "timeline")).includes(titles.emails);
        const offered = (await page.titles(app, "fitIn")).includes(titles.emails);
        return onTimeline && !offered;
      },
      slow,
    );
  }, 60_000);

  test("snoozing a row snoozes its task at the server", async () => {
    const { app } = korvane;
    const s = account(korvane);
    expect(await page.press(app, "timeline", titles.call, en.btnSnooze)).toBe(true);
    await eventually("the snooze choices", () =>
      page.press(app, "timeline", titles.call, en.snoozeLabel("1h", 60)),
    );
    await eventually("the task snoozed", async () => (await s.task(titles.call))?.status === "snoozed", slow);
  }, 60_000);

  test("gallery: a full day with the now line", async () => {
    const { app } = korvane;
    const s = account(korvane);
    await korvane.standIn.connectCalendar(korvane.user);
    await s.post("/reminders", {
      targetType: "free",
      message: "Take the medicine",
      fireAt: inMinutes(40),
      level: "important",
    });
    const late = await s.addTask({
      title: "Renew the parking permit",
      dueAt: new Date(Date.now() - 26 * 3_600_000).toISOString(),
    });
    await s.post("/reminders", {
      targetType: "task",
      targetId: late.id,
      message: "Renew the parking permit",
      fireAt: inMinutes(90),
    });
    await eventually(
      "the calendar entries around the now line",
      async () => {
        const shown = await page.timeline(app);
        const now = shown.indexOf("now");
        return (
          now > 0 &&
          now < shown.length - 1 &&
          shown.includes("Dentist") &&
          shown.includes("Take the medicine")
        );
      },
      slow,
    );
    expect(await galleryShots(app, "main", "today-full")).toHaveLength(4);
  }, 120_000);

  test("gallery: a proposal with one block taken out, and the tasks to fit in", async () => {
    const { app } = korvane;
    const s = account(korvane);
    await s.addTask({ title: "Plan the summer trip", estimateMin: 45 });
    await s.addTask({ title: "Sort the receipts for the accountant", estimateMin: 30 });
    await s.addTask({ title: "Stretch", estimateMin: 10 });
    await eventually(
      "the tasks offered to fit in",
      async () => (await page.titles(app, "fitIn")).includes("Stretch"),
      slow,
    );
    await galleryShots(app, "main", "today-plan", {
      prepare: async (locale) => {
        const texts = dictionaries[locale];
        await eventually(
          "the proposal",
          async () => {
            if ((await page.titles(app, "plan")).length >= 3) return true;
            await page.click(app, `🪄 ${texts.planButton}`);
            return false;
          },
          { timeout: 30_000 },
        );
        await eventually("a block taken out", async () => {
          if (await app.execute<boolean>("return !!document.querySelector('.plan-block.removed');"))
            return true;
          await page.press(app, "plan", "Stretch", texts.planRemove);
          return false;
        });
        await app.execute("document.activeElement?.blur();");
      },
    });
    // The fit-in card lies below the timeline in a window this size.
    await galleryShots(app, "main", "today-fit-in", {
      prepare: async () => {
        await eventually("the fit-in card in view", () =>
          app.executeAsync<boolean>(`
            const done = arguments[arguments.length - 1];
            const card = document.querySelector(".fit-in-card");
            if (!card) { done(false); return; }
            card.scrollIntoView({ block: "end" });
            requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`),
        );
      },
    });
  }, 180_000);
});
