// The tasks view against the stand-in server: grouping kept across a start,
// the row's actions, every field of the task panel, undo; and its gallery.
import { describe, expect, test } from "vitest";
import { eventually, useKorvane } from "../harness";
import { galleryShots } from "../harness/gallery";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

interface ServerTask {
  id: string;
  title: string;
  status: string;
  notes: string | null;
  area: string;
  energy: string;
  estimateMin: number | null;
  activationCost: string | null;
  scheduledAt: string | null;
  dueAt: string | null;
  parentId: string | null;
  rrule: string | null;
}

interface ServerReminder {
  id: string;
  state: string;
  fireAt: string;
}

const inMinutes = (minutes: number) => new Date(Date.now() + minutes * 60_000).toISOString();

function server(standIn: StandIn, user: SignedUpUser) {
  const call = <T>(method: string, path: string, body?: unknown) =>
    standIn.request<T>(user, method, path, body);
  return {
    call,
    addTask: (fields: Partial<ServerTask>) => call<ServerTask>("POST", "/tasks", fields),
    async tasks(statuses: readonly string[] = ["todo", "doing"]): Promise<ServerTask[]> {
      const all: ServerTask[] = [];
      for (const status of statuses) {
        let cursor: string | null = null;
        do {
          const page: { items: ServerTask[]; nextCursor: string | null } = await call(
            "GET",
            `/tasks?status=${status}&limit=200${cursor ? `&cursor=${cursor}` : ""}`,
          );
          all.push(...page.items);
          cursor = page.nextCursor;
        } while (cursor);
      }
      return all;
    },
    /** The task in whatever state it is. */
    async task(id: string): Promise<ServerTask> {
      const found = (await this.tasks(["todo", "doing", "snoozed", "inbox", "done", "dropped"])).find(
        (t) => t.id === id,
      );
      if (!found) throw new Error(`no task ${id}`);
      return found;
    },
    reminders: () => call<{ items: ServerReminder[] }>("GET", "/reminders?state=all"),
  };
}

// Page-side helpers: rows are found by their title, controls by their accessible name.
const pageHelpers = `
const nameOf = (el) => (el.getAttribute("aria-label") ?? el.textContent ?? "").trim();
const rowOf = (title) => [...document.querySelectorAll(".tasks-view .row")].find(
  (row) => (row.querySelector(".row-title")?.textContent ?? "").replace("↳ ", "").trim() === title);
const buttonIn = (root, name) => [...root.querySelectorAll("button")].find((b) => nameOf(b) === name);
const fieldIn = (root, label) => {
  const found = [...root.querySelectorAll("label")].find((l) => l.textContent.trim() === label);
  if (!found) return null;
  return found.control ?? found.querySelector("input, textarea");
};
const setValue = (el, value) => {
  const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  el.focus();
  Object.getOwnPropertyDescriptor(proto, "value").set.call(el, value);
  el.dispatchEvent(new Event("input", { bubbles: true }));
};
`;

const page = {
  /** The group headings and the titles under each, as shown. */
  groups: (app: Korvane) =>
    app.execute<{ heading: string | null; titles: string[] }[]>(`
      return [...document.querySelectorAll(".tasks-view .task-group:not(.handled)")].map((g) => ({
        heading: g.querySelector("h2")?.textContent ?? null,
        titles: [...g.querySelectorAll(".row-title")].map((t) => t.textContent.replace("↳ ", "").trim()),
      }));`),
  titles: async (app: Korvane) => (await page.groups(app)).flatMap((g) => g.titles),
  /** Whether the row of `title` shows a control named `name`. */
  shows: (app: Korvane, title: string, name: string) =>
    app.execute<boolean>(
      `${pageHelpers}
      const [title, name] = arguments;
      const root = rowOf(title);
      return !!(root && buttonIn(root, name));`,
      title,
      name,
    ),
  /** Presses the control named `name` in the row of `title` (or, with no title, anywhere in the view). */
  press: (app: Korvane, title: string | null, name: string) =>
    app.execute<boolean>(
      `${pageHelpers}
      const [title, name] = arguments;
      const root = title === null ? document : rowOf(title);
      const button = root && buttonIn(root, name);
      if (!button || button.disabled) return false;
      button.click();
      return true;`,
      title,
      name,
    ),
  /**
   * Types into a labelled field of the panel (or the row editor) and leaves it, as a user
   * does: the text is seen in the focused field before the field is left (on a slow
   * machine the page may still be settling from the previous change).
   */
  fill: async (app: Korvane, scope: string, label: string, value: string) => {
    const field = `${pageHelpers}
      const [scope, label, value] = arguments;
      const root = document.querySelector(scope);
      const field = root && fieldIn(root, label);`;
    const typed = () =>
      app.execute<boolean | null>(
        `${field}
        if (!field) return null;
        if (document.activeElement !== field || field.value !== value) setValue(field, value);
        return document.activeElement === field && field.value === value;`,
        scope,
        label,
        value,
      );
    // Focusing a field can redraw it (an editor remembers the field typed in), which may take the
    // first value back: only a missing field fails at once, the text is then typed until it shows.
    if ((await typed()) === null) return false;
    await eventually(`"${value}" in ${label}`, async () => (await typed()) === true);
    return app.execute<boolean>(
      `${field}
      if (!field || field.value !== value) return false;
      field.blur();
      return true;`,
      scope,
      label,
      value,
    );
  },
  choose: (app: Korvane, scope: string, name: string) =>
    app.execute<boolean>(
      `const [scope, name] = arguments;
      const radio = [...document.querySelectorAll(scope + " input[type=radio]")].find(
        (r) => r.closest("label")?.textContent.trim() === name);
      if (!radio) return false;
      radio.click();
      return true;`,
      scope,
      name,
    ),
};

async function openTasks(app: Korvane) {
  await app.switchTo("main");
  await app.hubCall("openMain", { view: "tasks" });
  await app.waitShown("main");
  await app.switchTo("main");
  await eventually("the tasks view", () =>
    app.execute<boolean>("return !!document.querySelector('.tasks-view');"),
  );
}

describe("the tasks view against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });
  const ids = { soon: "", later: "" };

  test("the view lists the open tasks grouped by time, and a grouping by area survives a restart", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    ids.soon = (await s.addTask({ title: "Call the bank", area: "admin", scheduledAt: inMinutes(30) })).id;
    ids.later = (await s.addTask({ title: "Plan the trip", area: "leisure" })).id;
    await openTasks(app);
    await eventually("the rows", async () => (await page.titles(app)).includes("Plan the trip"));
    expect((await page.groups(app)).map((g) => g.heading)).toEqual(["Now", "Later"]);

    expect(await page.choose(app, ".tasks-head", "By area")).toBe(true);
    await eventually("grouped by area", async () => (await page.groups(app))[0]?.heading === "Leisure");

    const again = await korvane.restart();
    await again.switchTo("main");
    await eventually("the hub to sign in", async () => (await again.hubState()).paired, { timeout: 20_000 });
    await openTasks(again);
    await eventually("the rows after the restart", async () => (await page.titles(again)).length === 2);
    expect((await page.groups(again)).map((g) => g.heading)).toEqual(["Leisure", "Errands"]);
    await page.choose(again, ".tasks-head", "By time");
    await eventually("grouped by time again", async () => (await page.groups(again))[0]?.heading === "Now");
  }, 120_000);

  test("the inline editor saves the title and the time", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    expect(await page.press(app, "Call the bank", "Edit")).toBe(true);
    expect(await page.fill(app, ".row.editing", "Title", "Call the bank about the card")).toBe(true);
    expect(await page.fill(app, ".row.editing", "When", "2031-03-04T10:30")).toBe(true);
    expect(await page.press(app, null, "Save")).toBe(true);
    const saved = await eventually("the saved task", async () => {
      const task = await s.task(ids.soon);
      return task.title === "Call the bank about the card" && task;
    });
    expect(Date.parse(saved.scheduledAt ?? "")).toBe(new Date(2031, 2, 4, 10, 30).getTime());
    await eventually("the row with its new title", async () =>
      (await page.titles(app)).includes("Call the bank about the card"),
    );
  });

  test("the task panel changes every field, each on its own", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    expect(await page.press(app, null, "Plan the trip")).toBe(true);
    await eventually("the panel", () =>
      app.execute<boolean>("return !!document.querySelector('.task-panel');"),
    );
    const panel = ".task-panel";
    // One field at a time, each seen at the server before the next, so a lost change names its field.
    const change = async (what: string, act: () => Promise<boolean>, stored: (t: ServerTask) => boolean) => {
      await eventually(`the ${what} control`, act);
      await eventually(`the ${what} stored`, async () => stored(await s.task(ids.later)), {
        timeout: 20_000,
      });
    };
    await change(
      "title",
      () => page.fill(app, panel, "Title", "Plan the summer trip"),
      (t) => t.title === "Plan the summer trip",
    );
    await change(
      "time",
      () => page.fill(app, panel, "When", "2031-05-01T09:00"),
      (t) => Date.parse(t.scheduledAt ?? "") === new Date(2031, 4, 1, 9, 0).getTime(),
    );
    await change(
      "due time",
      () => page.fill(app, panel, "Due", "2031-05-10T18:00"),
      (t) => Date.parse(t.dueAt ?? "") === new Date(2031, 4, 10, 18, 0).getTime(),
    );
    await change(
      "estimate",
      () => page.fill(app, panel, "How long (min)", "45"),
      (t) => t.estimateMin === 45,
    );
    await change(
      "notes",
      () => page.fill(app, panel, "Notes", "Trains, not planes"),
      (t) => t.notes === "Trains, not planes",
    );
    await change(
      "energy",
      () => page.choose(app, panel, "high"),
      (t) => t.energy === "high",
    );
    await change(
      "activation cost",
      () => page.choose(app, panel, "Hard"),
      (t) => t.activationCost === "high",
    );
    // Every change kept the others.
    const task = await s.task(ids.later);
    expect(task).toMatchObject({ title: "Plan the summer trip", estimateMin: 45 });
    expect(Date.parse(task.scheduledAt ?? "")).toBe(new Date(2031, 4, 1, 9, 0).getTime());
    expect(Date.parse(task.dueAt ?? "")).toBe(new Date(2031, 4, 10, 18, 0).getTime());
    // A refused estimate puts the stored one back and sends nothing.
    await page.fill(app, panel, "How long (min)", "601");
    await eventually("the stored estimate back", () =>
      app.execute<boolean>(
        `return [...document.querySelectorAll(".task-panel input[type=number]")][0].value === "45";`,
      ),
    );
    expect((await s.task(ids.later)).estimateMin).toBe(45);
    expect(await page.press(app, null, "Close")).toBe(true);
  });

  test("snoozing a task with a waiting reminder snoozes the reminder; without one, the task", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const nagging = await s.addTask({ title: "Take the pills", area: "health" });
    const reminder = await s.call<ServerReminder>("POST", "/reminders", {
      targetType: "task",
      targetId: nagging.id,
      message: "Take the pills",
      fireAt: inMinutes(5),
    });
    await s.call("POST", "/test/reminders/fire", { reminderId: reminder.id });
    const quiet = await s.addTask({ title: "Water the plants", area: "personal" });
    await eventually("the new rows", async () => (await page.titles(app)).includes("Water the plants"));

    expect(await page.press(app, "Take the pills", "Snooze")).toBe(true);
    expect(await page.press(app, "Take the pills", "1 hour")).toBe(true);
    await eventually("the reminder snoozed", async () =>
      (await s.reminders()).items.some((r) => r.id === reminder.id && r.state === "pending"),
    );
    expect((await s.task(nagging.id)).status).toBe("todo");

    expect(await page.press(app, "Water the plants", "Snooze")).toBe(true);
    expect(await page.press(app, "Water the plants", "1 hour")).toBe(true);
    await eventually("the task snoozed", async () => (await s.task(quiet.id)).status === "snoozed");
    await eventually(
      "the snoozed task gone",
      async () => !(await page.titles(app)).includes("Water the plants"),
    );
  });

  test("stop repeating clears the rule", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const gym = await s.addTask({
      title: "Gym",
      area: "health",
      rrule: "DTSTART;TZID=UTC:20261201T070000\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH",
    });
    await eventually("the repeat tag", async () =>
      page.press(app, "Gym", "Stop repeating").then((pressed) => pressed),
    );
    await eventually("the rule gone", async () => (await s.task(gym.id)).rrule === null);
    // Only looks: pressing again while the list reloads would start a new reload each time.
    await eventually(
      "no stop button any more",
      async () => !(await page.shows(app, "Gym", "Stop repeating")),
    );
  });

  test("delete, then undo brings the task back", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    await s.addTask({ title: "Old errand", area: "admin" });
    await eventually("the row", async () => (await page.titles(app)).includes("Old errand"));
    expect(await page.press(app, "Old errand", "🗑 Delete")).toBe(true);
    await eventually("the row gone", async () => !(await page.titles(app)).includes("Old errand"));
    expect(await page.press(app, null, "↩️ Undo")).toBe(true);
    await eventually("the row back", async () => (await page.titles(app)).includes("Old errand"));
  });

  test("break down into steps lists the steps under their task", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const big = await s.addTask({ title: "Move house", area: "personal" });
    await eventually("the row", async () => (await page.titles(app)).includes("Move house"));
    expect(await page.press(app, "Move house", "Break into steps")).toBe(true);
    const steps = await eventually(
      "the steps at the server",
      async () => {
        const open = await s.tasks();
        const made = open.filter((t) => t.parentId === big.id);
        return made.length > 0 && made;
      },
      { timeout: 30_000 },
    );
    const titles = await eventually("the steps in the list", async () => {
      const shown = await page.titles(app);
      return steps.every((step) => shown.includes(step.title)) && shown;
    });
    // Steps follow their task.
    expect(titles.indexOf(steps[0]?.title ?? "")).toBeGreaterThan(titles.indexOf("Move house"));
    expect(await page.press(app, "Move house", "Break into steps")).toBe(false);
  });

  test("gallery: by time and by area, the panel open, with 3 and with 60 tasks", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    // Deleting a task takes its steps along: a step may be gone already.
    for (const task of await s.tasks()) await s.call("DELETE", `/tasks/${task.id}`).catch(() => undefined);
    const areas = ["job", "project", "personal", "leisure", "admin", "health", "social"];
    const seed = async (from: number, to: number) => {
      for (let i = from; i < to; i++) {
        await s.addTask({
          title:
            i === 0
              ? "Send the quarterly report to the whole team before the review"
              : `Task number ${i + 1}`,
          area: areas[i % areas.length],
          scheduledAt: i % 3 === 2 ? undefined : inMinutes(i % 3 === 0 ? 20 + i : 60 * 24 * (i % 6) + 90),
          activationCost: i % 4 === 0 ? "high" : undefined,
          estimateMin: i % 2 === 0 ? 25 : undefined,
        });
      }
    };
    await seed(0, 3);
    await eventually("three rows", async () => (await page.titles(app)).length === 3);
    const shots = async (name: string, grouping: string, withPanel: boolean) => {
      await galleryShots(app, "main", `tasks-${name}`, {
        prepare: async (locale) => {
          await openTasks(app);
          const label = { time: { en: "By time", he: "לפי זמן" }, area: { en: "By area", he: "לפי תחום" } }[
            grouping
          ];
          await eventually("the grouping", () => page.choose(app, ".tasks-head", label?.[locale] ?? ""));
          if (withPanel) {
            await eventually("the panel", () =>
              app.execute<boolean>(`
                if (!document.querySelector('.task-panel')) document.querySelector('.title-button')?.click();
                return !!document.querySelector('.task-panel');`),
            );
          }
        },
      });
    };
    await shots("time-3", "time", false);
    await shots("area-3", "area", false);
    await shots("panel-3", "time", true);
    await seed(3, 60);
    await eventually("sixty rows", async () => (await page.titles(app)).length === 60, { timeout: 20_000 });
    await shots("time-60", "time", false);
    await shots("area-60", "area", false);
  }, 600_000);
});
