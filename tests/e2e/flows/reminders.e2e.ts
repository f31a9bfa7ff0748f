// The reminder controls against the stand-in server: the top bar's bell follows
// fired reminders and answers them; a reminder's panel in the tasks view stores
// its time, level and call mode, and undo puts each back; and their gallery.
import { describe, expect, test } from "vitest";
import { eventually, galleryShots, useKorvane } from "../harness";
import { clickButton, undoOf } from "../harness/page";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

interface ServerReminder {
  id: string;
  message: string;
  state: string;
  level: string;
  call: string;
  fireAt: string;
}

const inMinutes = (minutes: number) => new Date(Date.now() + minutes * 60_000).toISOString();

function server(standIn: StandIn, user: SignedUpUser) {
  const call = <T>(method: string, path: string, body?: unknown) =>
    standIn.request<T>(user, method, path, body);
  return {
    addTask: (title: string) => call<{ id: string }>("POST", "/tasks", { title, area: "personal" }),
    addReminder: (fields: Record<string, unknown>) => call<ServerReminder>("POST", "/reminders", fields),
    fire: (reminderId: string) => call<ServerReminder>("POST", "/test/reminders/fire", { reminderId }),
    async reminder(id: string): Promise<ServerReminder> {
      const { items } = await call<{ items: ServerReminder[] }>("GET", "/reminders?state=all");
      const found = items.find((r) => r.id === id);
      if (!found) throw new Error(`no reminder ${id}`);
      return found;
    },
  };
}

// Page-side helpers: controls are found by their accessible name inside a scope.
const helpers = `
const nameOf = (el) => (el.getAttribute("aria-label") ?? el.textContent ?? "").trim();
const scopeOf = (selector, name) => [...document.querySelectorAll(selector)].find((el) => name === null || nameOf(el) === name || el.textContent.includes(name));
const press = (root, name) => {
  const button = root && [...root.querySelectorAll("button")].find((b) => nameOf(b) === name);
  if (!button || button.disabled) return false;
  button.click();
  return true;
};
`;

const page = {
  /** The bell's accessible name and its badge. */
  bell: (app: Korvane) =>
    app.execute<{ name: string; badge: string | null } | null>(`
      const bell = document.querySelector(".notif-bell");
      return bell && { name: bell.getAttribute("aria-label"), badge: bell.querySelector(".notif-badge")?.textContent ?? null };`),
  /** Opens the bell's list (when closed) and gives the messages listed. */
  openList: (app: Korvane) =>
    app.execute<string[] | null>(`
      const bell = document.querySelector(".notif-bell");
      if (!bell) return null;
      if (bell.getAttribute("aria-expanded") !== "true") bell.click();
      const dialog = document.querySelector(".notif-panel");
      return dialog && [...dialog.querySelectorAll(".notif-item")].map((item) => item.getAttribute("aria-label"));`),
  /** Presses a control by name in the element of `selector` named (or containing) `scope`, or anywhere. */
  press: (app: Korvane, selector: string, scope: string | null, name: string) =>
    app.execute<boolean>(
      `${helpers}
      const [selector, scope, name] = arguments;
      return press(scopeOf(selector, scope), name);`,
      selector,
      scope,
      name,
    ),
  /** Sets a labelled select or input of the open reminder panel the way typing does. */
  set: (app: Korvane, label: string, value: string) =>
    app.execute<boolean>(
      `const [label, value] = arguments;
      const field = document.querySelector('.reminder-panel [aria-label="' + label + '"]');
      if (!field || field.disabled) return false;
      const proto = field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
      Object.getOwnPropertyDescriptor(proto, "value").set.call(field, value);
      field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
      return true;`,
      label,
      value,
    ),
  /** Opens the panel of the first bell in the task row `title`; true once it is shown. */
  openPanel: (app: Korvane, title: string) =>
    app.execute<boolean>(
      `${helpers}
      const open = document.querySelector(".reminder-panel");
      if (open) {
        open.scrollIntoView({ block: "center" });
        return true;
      }
      const row = scopeOf(".tasks-view .row", arguments[0]);
      row?.querySelector("button.bell")?.click();
      return false;`,
      title,
    ),
  /** What the open panel's selectors show. */
  panelValues: (app: Korvane) =>
    app.execute<string[]>(
      `return [...document.querySelectorAll(".reminder-panel select")].map((s) => s.value);`,
    ),
};

async function openMain(app: Korvane, view: string, ready: string) {
  await app.switchTo("main");
  await app.hubCall("openMain", { view });
  await app.waitShown("main");
  await app.switchTo("main");
  await eventually(`the ${view} view`, () =>
    app.execute<boolean>(`return !!document.querySelector(${JSON.stringify(ready)});`),
  );
}

describe("the reminder controls against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });

  test("a fired reminder raises the bell's badge; Done from the list reaches the server and the badge falls", async () => {
    const { app, standIn, user } = korvane;
    await openMain(app, "home", ".notif-bell");
    expect(await page.bell(app)).toEqual({ name: "Reminders", badge: null });
    await app.hubCall("setLocale", "en");
    const fired = await standIn.fireReminder(user, { message: "Water the plants", level: "normal" });
    await eventually("the badge", async () => (await page.bell(app))?.badge === "1");
    expect((await page.bell(app))?.name).toBe("1 reminder waiting");

    expect(await eventually("the list", () => page.openList(app))).toEqual(["Water the plants"]);
    expect(await page.press(app, ".notif-item", "Water the plants", "Done")).toBe(true);
    await eventually("the answer at the server", async () => {
      const stored = await server(standIn, user).reminder(fired.id);
      return stored.state === "acked" && stored;
    });
    await eventually("the badge gone", async () => (await page.bell(app))?.badge === null);
  });

  test("a snooze from the list reaches the server and the badge falls", async () => {
    const { app, standIn, user } = korvane;
    const fired = await standIn.fireReminder(user, { message: "Send the invoice", level: "important" });
    await eventually("the badge", async () => (await page.bell(app))?.badge === "1");
    await eventually("the item", async () => (await page.openList(app))?.includes("Send the invoice"));
    expect(await page.press(app, ".notif-item", "Send the invoice", "Snooze")).toBe(true);
    expect(await page.press(app, ".notif-item", "Send the invoice", "1 hour")).toBe(true);
    const snoozed = await eventually("the snooze at the server", async () => {
      const stored = await server(standIn, user).reminder(fired.id);
      return stored.state === "pending" && stored;
    });
    expect(Date.parse(snoozed.fireAt)).toBeGreaterThan(Date.now() + 55 * 60_000);
    await eventually("the badge gone", async () => (await page.bell(app))?.badge === null);
    await app.execute(
      "document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));",
    );
  });

  test("the panel stores a reminder's level, call mode and time; undo puts each back", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const task = await s.addTask("Book the car service");
    const fireAt = inMinutes(180);
    const reminder = await s.addReminder({
      targetType: "task",
      targetId: task.id,
      message: "Book the car service",
      fireAt,
      level: "normal",
    });
    await openMain(app, "tasks", ".tasks-view");
    await eventually("the row's panel", () => page.openPanel(app, "Book the car service"));

    const stored = (what: string, check: (r: ServerReminder) => boolean) =>
      eventually(what, async () => check(await s.reminder(reminder.id)));

    await undoOf(app, async () => {
      expect(await page.set(app, "Reminder level", "critical")).toBe(true);
      await stored("the level stored", (r) => r.level === "critical");
    });
    await stored("the level back", (r) => r.level === "normal");
    await eventually(
      "the panel shows the level back",
      async () => (await page.panelValues(app))[0] === "normal",
    );

    await undoOf(app, async () => {
      expect(await page.set(app, "Phone call", "never")).toBe(true);
      await stored("the call mode stored", (r) => r.call === "never");
    });
    await stored("the call mode back", (r) => r.call === "auto");

    await clickButton(app, "🕒 Change time");
    expect(await page.set(app, "When", "2031-03-04T10:30")).toBe(true);
    await undoOf(app, async () => {
      // Scoped to the panel: the view may hold other Save buttons.
      expect(await page.press(app, ".reminder-panel", null, "Save")).toBe(true);
      await stored("the time stored", (r) => Date.parse(r.fireAt) === new Date(2031, 2, 4, 10, 30).getTime());
    });
    await stored("the time back", (r) => Date.parse(r.fireAt) === Date.parse(fireAt));
  });

  test("each bell of a row opens its own reminder's panel: Save changes that reminder, never to the time typed for another", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const title = "Renew the passport";
    const task = await s.addTask(title);
    const reminder = (minutes: number) =>
      s.addReminder({ targetType: "task", targetId: task.id, message: title, fireAt: inMinutes(minutes) });
    const first = await reminder(120);
    const second = await reminder(240);
    await openMain(app, "tasks", ".tasks-view");

    // The row's slot holds the row and the panel its bell opened.
    const inSlot = <T>(script: string, ...args: unknown[]) =>
      app.execute<T>(
        `${helpers}
        const slot = scopeOf(".tasks-view .row-slot", ${JSON.stringify(title)});
        if (!slot) return null;
        const panel = slot.querySelector(".reminder-panel");
        ${script}`,
        ...args,
      );
    const openBell = (index: number) =>
      eventually(`bell ${index + 1} open`, () =>
        inSlot<boolean>(
          `const bell = slot.querySelectorAll("button.bell")[arguments[0]];
          if (!bell) return false;
          if (bell.getAttribute("aria-expanded") !== "true") bell.click();
          return bell.getAttribute("aria-expanded") === "true" && !!panel;`,
          index,
        ),
      );
    const typeTime = (value: string) =>
      inSlot<boolean>(
        `const field = panel?.querySelector('input[type="datetime-local"]');
        if (!field) return false;
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[0]);
        field.dispatchEvent(new Event("input", { bubbles: true }));
        return field.value === arguments[0];`,
        value,
      );
    const shownTime = () =>
      inSlot<string | null>(`return panel?.querySelector('input[type="datetime-local"]')?.value ?? null;`);
    const pressInPanel = (name: string) =>
      eventually(`${name} in the panel`, () => inSlot<boolean>("return press(panel, arguments[0]);", name));

    await openBell(0);
    await pressInPanel("🕒 Change time");
    expect(await eventually("the time typed for the first", () => typeTime("2031-05-06T09:00"))).toBe(true);
    await openBell(1);
    // The second reminder's panel, clean: no form left from the first.
    expect(await shownTime()).toBeNull();
    await pressInPanel("🕒 Change time");
    const local = new Date(second.fireAt);
    const pad = (n: number) => String(n).padStart(2, "0");
    expect(await shownTime()).toBe(
      `${local.getFullYear()}-${pad(local.getMonth() + 1)}-${pad(local.getDate())}T${pad(local.getHours())}:${pad(local.getMinutes())}`,
    );
    expect(await typeTime("2031-07-08T18:45")).toBe(true);
    await pressInPanel("Save");
    await eventually(
      "the second reminder's time stored",
      async () => Date.parse((await s.reminder(second.id)).fireAt) === new Date(2031, 6, 8, 18, 45).getTime(),
    );
    expect((await s.reminder(first.id)).fireAt).toBe(first.fireAt);
    await openBell(1);
    await inSlot("slot.querySelectorAll('button.bell')[1].click();");
  });

  test("gallery: the bell with one reminder waiting, then its open list of two", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const task = await s.addTask("Write the report");
    const onTask = await s.addReminder({
      targetType: "task",
      targetId: task.id,
      message: "Write the report",
      fireAt: inMinutes(5),
      level: "important",
    });
    await s.fire(onTask.id);

    await openMain(app, "home", ".notif-bell");
    // The count stands in the bell's name as on its badge (the check of each picture holds it to that).
    await galleryShots(app, "main", "bell-one", {
      prepare: async () => {
        await eventually("the badge of one", async () => (await page.bell(app))?.badge === "1");
        await app.execute("document.activeElement?.blur();");
      },
    });

    await standIn.fireReminder(user, { message: "Call Dana back about the weekend", level: "normal" });
    await galleryShots(app, "main", "bell-open", {
      prepare: async () => {
        await eventually("the list of two", async () => (await page.openList(app))?.length === 2);
        // The snooze picker unfolded on one item, and a refused custom number on the other.
        // Discrete clicks render at once, so one script can walk through the steps.
        await app.execute(`
          const [first, second] = document.querySelectorAll(".notif-item");
          first.querySelector(".snooze-open")?.click();
          second.querySelector(".snooze-open")?.click();
          [...second.querySelectorAll(".snooze-presets button")].at(-1)?.click();
          const field = document.querySelector(".snooze-custom input");
          if (!field) return;
          Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, "1.5");
          field.dispatchEvent(new Event("input", { bubbles: true }));`);
        await eventually("the refused minutes", () =>
          // The alert region is there before its text: wait for the text.
          app.execute<boolean>(
            "return !!document.querySelector('.snooze-custom [role=alert]')?.textContent;",
          ),
        );
      },
    });
  }, 120_000);

  test("gallery: an open reminder panel", async () => {
    const { app } = korvane;
    await openMain(app, "tasks", ".tasks-view");
    await galleryShots(app, "main", "reminder-panel", {
      prepare: async () => {
        await eventually("the open panel", () => page.openPanel(app, "Book the car service"));
      },
    });
  }, 120_000);
});
