// The tasks view against the stand-in server: grouping kept across a start,
// the row's actions, every field of the task panel, undo; and its gallery.
import { describe, expect, onTestFinished, test } from "vitest";
import { dictionaries } from "../../../src/shared/strings";
import { eventually, typeText, useKorvane } from "../harness";
import { expectFocus, type Focused, f6To, focused, press, tabTo } from "../harness/keyboard";
import { galleryShots } from "../harness/gallery";
import { undoOf } from "../harness/page";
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
    await undoOf(app, async () => {
      expect(await page.press(app, "Old errand", "🗑 Delete")).toBe(true);
      await eventually("the row gone", async () => !(await page.titles(app)).includes("Old errand"));
    });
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

  // Keys only, as someone who uses no pointer: after each step the focus is where it should be,
  // and its ring shows on screen.
  test("keys only: the palette, the task panel, done and undo, a snooze, the coach and the theme", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    // The rows of the earlier cases would only make the Tab presses longer.
    for (const open of await s.tasks()) await s.call("DELETE", `/tasks/${open.id}`).catch(() => undefined);
    const task = await s.addTask({
      title: "Keys: call the plumber",
      area: "admin",
      scheduledAt: inMinutes(20),
    });
    const post = await s.addTask({ title: "Keys: sort the post", area: "admin", scheduledAt: inMinutes(25) });
    const reminder = await standIn.fireReminder(user, { message: "Keys: take the pills", level: "normal" });
    onTestFinished(async () => {
      await s.call("POST", `/reminders/${reminder.id}/ack`, { action: "cancel" }).catch(() => undefined);
      for (const made of [task, post]) await s.call("DELETE", `/tasks/${made.id}`).catch(() => undefined);
      // The cases after this one start in the tasks view, as the earlier ones leave it.
      await openTasks(app);
    });
    await openTasks(app);
    await eventually("the new rows", async () => (await page.titles(app)).includes("Keys: take the pills"));
    // The reminder may have brought the alert window up: the keys go to the main window.
    await app.invoke("window.set_focus", { label: "main" });
    await eventually("the main window to have the focus", () =>
      app.execute<boolean>("return document.hasFocus();"),
    );
    const heading = (f: { tag: string }) => f.tag === "h1";

    // Into the view, the way past the sidebar: F6 reaches the view's heading.
    await app.execute("document.activeElement?.blur();");
    await f6To(app, "the view's heading", heading);
    await expectFocus(app, "the view's heading", heading, "keys-1-heading");

    // The palette keeps the focus while open, and gives it back on Escape.
    await press(app, "ctrl+k");
    const palette = (f: Focused) => f.group === "Open the command bar";
    await expectFocus(app, "the palette's field", palette, "keys-2-palette");
    for (const [i, keys] of ["Tab", "Tab", "shift+Tab", "shift+Tab", "shift+Tab"].entries()) {
      await press(app, keys);
      const now = await focused(app);
      expect(now?.group, `the focus after ${keys} (${i + 1}): ${JSON.stringify(now)}`).toBe(
        "Open the command bar",
      );
    }
    await press(app, "Escape");
    await expectFocus(app, "the heading again", heading, "keys-3-palette-left");

    // A task's panel: it opens with its heading focused (the panel shows the ring), a field changes,
    // Escape closes it and the focus is back on the task's title.
    await tabTo(app, "the task's title", (f) => f.name === task.title);
    await press(app, "Return");
    await expectFocus(app, "the panel's heading", (f) => f.name === "Task details", "keys-4-panel");
    await tabTo(app, "the energy choice", (f) => f.group === "Energy");
    const before = (await s.task(task.id)).energy;
    await press(app, "Right");
    const energy = await expectFocus(app, "the next energy", (f) => f.group === "Energy", "keys-5-energy");
    await eventually("the energy saved", async () => (await s.task(task.id)).energy !== before);
    expect(energy.name).not.toBe("");
    await press(app, "Escape");
    await expectFocus(app, "the task's title", (f) => f.name === task.title, "keys-6-panel-closed");

    // Done: the row goes and the focus goes to the next row's Done; F6 reaches Undo, which brings it back.
    await tabTo(app, "the task's Done", (f) => f.name === "Done");
    await press(app, "Return");
    await eventually("the task done", async () => (await s.task(task.id)).status === "done");
    await eventually("its row gone", async () => !(await page.titles(app)).includes(task.title));
    await expectFocus(
      app,
      "the next row's Done",
      (f) => f.name === "Done" && !(f.row ?? "").includes(task.title),
      "keys-7-done",
    );
    await press(app, "F6");
    await expectFocus(app, "Undo", (f) => f.name === "↩️ Undo", "keys-8-undo-bar");
    await press(app, "Return");
    await eventually("the task back", async () => (await s.task(task.id)).status === "todo");
    await expectFocus(app, "Done again", (f) => f.name === "Done", "keys-9-undone");

    // A snooze: the picker opens on its first choice, the arrow keys move, Enter snoozes, the focus comes back.
    await f6To(app, "the view's heading", heading);
    await expectFocus(app, "the heading", heading, "keys-10-tasks");
    await tabTo(
      app,
      "the reminder's snooze",
      (f) => f.name === "Snooze" && (f.row ?? "").includes(reminder.message),
    );
    await press(app, "Return");
    await expectFocus(
      app,
      "the first choice",
      (f) => f.group === "Snooze" && f.name.endsWith("min"),
      "keys-11-presets",
    );
    await press(app, "Right");
    await expectFocus(app, "one hour", (f) => f.name === "1 hour", "keys-12-hour");
    await press(app, "Return");
    await eventually("the reminder snoozed", async () =>
      (await standIn.reminders(user)).some((r) => r.id === reminder.id && r.state !== "sent"),
    );
    await expectFocus(app, "the snooze button again", (f) => f.name === "Snooze", "keys-13-snoozed");

    // The coach: its field has the focus and its reply is announced; asked back, the answer given from the
    // keyboard takes the focus back to the field.
    await press(app, "ctrl+8");
    const coachField = (f: { tag: string; name: string }) => f.tag === "input" && f.name.startsWith("Ask");
    await expectFocus(app, "the coach's field", coachField, "keys-14-coach");
    const said = () =>
      app.execute<string | null>(
        "const t = document.querySelector('.coach-view .sr-only[role=status]')?.textContent; return t && t !== 'Thinking…' ? t : null;",
      );
    await typeText("remember that the keys are enough");
    await press(app, "Return");
    expect(await eventually("the question announced", said)).toBe("Shall I remember “the keys are enough”?");
    await tabTo(app, "Remember", (f) => f.name === "💾 Remember", { backwards: true });
    await press(app, "Return");
    await eventually("the fact kept", async () =>
      (await standIn.request<{ items: { fact: string }[] }>(user, "GET", "/memory/facts")).items.some(
        (f) => f.fact === "the keys are enough",
      ),
    );
    await expectFocus(app, "the coach's field again", coachField, "keys-15-answered");

    // The theme: an arrow key chooses, and the choice keeps its focus ring.
    await press(app, "ctrl+9");
    await expectFocus(app, "the settings' heading", heading, "keys-16-settings");
    await tabTo(app, "Appearance", (f) => f.name.endsWith("Appearance"));
    await press(app, "Return");
    await tabTo(app, "the theme", (f) => f.group === "Theme");
    const theme = (await app.hubState()).appearance.theme;
    await press(app, theme === "dark" ? "Left" : "Right");
    await eventually("the theme changed", async () => (await app.hubState()).appearance.theme !== theme);
    await expectFocus(app, "the new theme", (f) => f.group === "Theme", "keys-17-theme");
    await app.hubCall("setAppearance", { theme });
  }, 180_000);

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
    const shots = async (name: string, grouping: string, withPanel: boolean, editing = false) => {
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
          if (editing) {
            // The task without a time, in its editor, the empty time field with the focus:
            // no date shows in it before one is typed.
            await app.invoke("window.set_focus", { label: "main" });
            await eventually("the empty time field with the focus", () =>
              app.execute<boolean>(
                `const row = [...document.querySelectorAll('.tasks-view .row')].find((r) => r.textContent.includes('Task number 3'));
                if (row && !row.matches('.editing'))
                  [...row.querySelectorAll('button')].find((b) => b.textContent === arguments[0])?.click();
                const field = document.querySelector('.row.editing input[type=datetime-local][data-empty]');
                field?.focus();
                return !!field && document.activeElement === field && document.hasFocus();`,
                dictionaries[locale].edit,
              ),
            );
          }
        },
      });
    };
    await shots("time-3", "time", false);
    await shots("area-3", "area", false);
    await shots("panel-3", "time", true);
    await shots("editor-3", "time", false, true);
    await app.execute("document.querySelector('.row.editing .editor-actions button[type=button]')?.click();");
    await seed(3, 60);
    await eventually("sixty rows", async () => (await page.titles(app)).length === 60, { timeout: 20_000 });
    await shots("time-60", "time", false);
    await shots("area-60", "area", false);
  }, 600_000);
});
