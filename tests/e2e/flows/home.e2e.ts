// The home view against the stand-in server: an empty account, then one with
// tasks, reminders, calendar entries, inbox items and notes; done and undo from
// the today card, a dump that reaches the server; its gallery empty and full.
import { describe, expect, test } from "vitest";
import { eventually, galleryShots, useKorvane } from "../harness";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

const inMinutes = (minutes: number) => new Date(Date.now() + minutes * 60_000).toISOString();

async function seed(standIn: StandIn, user: SignedUpUser) {
  const call = <T>(method: string, path: string, body?: unknown) =>
    standIn.request<T>(user, method, path, body);
  for (const [title, minutes] of [
    ["Pay the electricity bill", 30],
    ["Call the plumber", 90],
    ["Water the plants", 150],
  ] as const) {
    await call("POST", "/tasks", { title, scheduledAt: inMinutes(minutes) });
  }
  await call("POST", "/tasks", { title: "Ideas for the trip", status: "inbox" });
  await call("POST", "/tasks", { title: "Sort the photos", status: "inbox" });
  await call("POST", "/reminders", {
    targetType: "free",
    message: "Take the medicine",
    fireAt: inMinutes(45),
    level: "important",
  });
  await call("POST", "/notes", { body: "Gift ideas for Dana: a book, a plant" });
  await call("POST", "/notes", { title: "Trip", body: "Book the train by Friday" });
  await standIn.connectCalendar(user);
}

async function titlesIn(standIn: StandIn, user: SignedUpUser, statuses: readonly string[]) {
  const titles: string[] = [];
  for (const status of statuses) {
    const page = await standIn.request<{ items: { title: string }[] }>(
      user,
      "GET",
      `/tasks?status=${status}&limit=200`,
    );
    titles.push(...page.items.map((t) => t.title));
  }
  return titles;
}

/** The text of each home card, by its title. */
const cards = (app: Korvane) =>
  app.execute<Record<string, string>>(`
    return Object.fromEntries([...document.querySelectorAll(".home-view .home-card")].map((card) => [
      card.querySelector(".card-title")?.textContent ?? "",
      card.textContent,
    ]));`);

async function openHome(app: Korvane) {
  await app.switchTo("main");
  await eventually("the hub to sign in", async () => (await app.hubState()).paired);
  await app.hubCall("openMain", { view: "home" });
  await app.waitShown("main");
  await app.switchTo("main");
  await eventually("the home view", () =>
    app.execute<boolean>("return !!document.querySelector('.home-view');"),
  );
}

describe("the home view against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });

  test("an empty account shows each card's empty text, pictured in both languages and themes", async () => {
    const { app } = korvane;
    await openHome(app);
    await eventually("the empty cards", async () => {
      const shown = await cards(app);
      return (
        shown.Inbox?.includes("The Inbox is empty ✓") && shown["Recent notes"]?.includes("No notes yet.")
      );
    });
    const files = await galleryShots(app, "main", "home-empty");
    expect(files).toHaveLength(4);
  });

  test("a full account: its tasks, reminders, calendar entries, inbox and notes on their cards", async () => {
    const { app, standIn, user } = korvane;
    await seed(standIn, user);
    await app.hubCall("openMain", { view: "today" });
    await openHome(app);
    await eventually("the seeded cards", async () => {
      const shown = await cards(app);
      return (
        !!shown.Today?.includes("Pay the electricity bill") &&
        !!shown["Upcoming reminders"]?.includes("Take the medicine") &&
        !!shown.Inbox?.includes("2 items to sort") &&
        !!shown["Recent notes"]?.includes("Trip")
      );
    });
    const heading = await app.execute<string>("return document.querySelector('.home-view h1').textContent;");
    expect(heading).toMatch(/^Good (morning|afternoon|evening|night), E2E$/);
    const files = await galleryShots(app, "main", "home-full");
    expect(files).toHaveLength(4);
  });

  test("done from the today card reaches the server, and undo brings the task back", async () => {
    const { app, standIn, user } = korvane;
    const title = "Pay the electricity bill";
    const status = async () => ((await titlesIn(standIn, user, ["done"])).includes(title) ? "done" : "open");
    const ticked = await app.execute<boolean>(
      `const [title] = arguments;
      const box = [...document.querySelectorAll(".home-task label")].find((l) => l.textContent.trim() === title)?.querySelector("input");
      if (!box) return false;
      box.click();
      return true;`,
      title,
    );
    expect(ticked).toBe(true);
    await eventually("the task done on the server", async () => (await status()) === "done");
    await eventually("the undo bar's button", () =>
      app.execute<boolean>(`
        const undo = document.querySelector(".undo-bar button");
        if (!undo) return false;
        undo.click();
        return true;`),
    );
    await eventually("the task open again", async () => (await status()) !== "done");
  });

  test("a dump from the brain-dump card reaches the server and empties the field", async () => {
    const { app, standIn, user } = korvane;
    const text = "buy milk tomorrow";
    const sent = await app.execute<boolean>(
      `const [text] = arguments;
      const field = document.querySelector(".dump-card textarea");
      if (!field) return false;
      field.focus();
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(field, text);
      field.dispatchEvent(new Event("input", { bubbles: true }));
      return true;`,
      text,
    );
    expect(sent).toBe(true);
    await eventually("the send button to be enabled", () =>
      app.execute<boolean>(`
        const button = document.querySelector(".dump-card button[type=submit]");
        if (!button || button.disabled) return false;
        button.click();
        return true;`),
    );
    await eventually("the field emptied", () =>
      app.execute<boolean>("return document.querySelector('.dump-card textarea').value === '';"),
    );
    const titles = await titlesIn(standIn, user, ["inbox", "todo", "doing"]);
    expect(titles.some((t) => /milk/i.test(t))).toBe(true);
  });
});
