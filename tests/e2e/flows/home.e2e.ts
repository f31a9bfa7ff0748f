// The home view against the stand-in server: an empty account, then one with
// tasks, reminders, calendar entries, inbox items and notes; done and undo from
// the today card, a dump that reaches the server; its gallery empty and full,
// on a 1280×800 screen and in the main window at its smallest, scrolled through.
import { describe, expect, test } from "vitest";
import { type GalleryScene, eventually, galleryShots, useKorvane, zoneAtHour } from "../harness";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

// A slow, shared machine: every state gets time to arrive.
const patience = { timeout: 30_000 };
const wait = <T>(what: string, probe: () => T | Promise<T>) => eventually(what, probe, patience);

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
  await wait("the hub to sign in", async () => (await app.hubState()).paired);
  await app.hubCall("openMain", { view: "home" });
  await app.waitShown("main", patience.timeout);
  await app.switchTo("main");
  await wait("the home view", () => app.execute<boolean>("return !!document.querySelector('.home-view');"));
}

/**
 * Where the view is looked at: a 1280×800 screen, scrolled through; the main
 * window at its smallest as it first shows; and at that width but as tall as
 * the screen allows, scrolled through (the same layout in fewer pictures).
 */
const screens = [
  { name: "1280", width: 1280, height: 800, scrolled: true },
  { name: "640", width: 640, height: 420, scrolled: false },
  { name: "640-tall", width: 640, height: 1040, scrolled: true },
] as const;

// Consecutive pictures of a scrolled view share this much, so no row falls between two.
const pageOverlap = 64;

// Scrolls the view area to `top` (or its end) and answers once two frames are painted.
const scrollScript = `
const [top, done] = arguments;
const view = document.querySelector("main.view");
if (!view) { done(false); return; }
view.scrollTop = top === null ? view.scrollHeight : top;
requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`;

const scrollView = (app: Korvane, top: number | null) =>
  wait(`the view scrolled to ${top ?? "its end"}`, () => app.executeAsync<boolean>(scrollScript, top));

const placeMain = (app: Korvane, size: { width: number; height: number }) =>
  app.placeWindow("main", { x: 0, y: 0, ...size });

/**
 * The view on each screen, page by page from the top to the end where it is
 * scrolled. The number of pages is measured in the current locale; the last
 * page always shows the end.
 */
async function pageScenes(app: Korvane): Promise<GalleryScene[]> {
  const scenes: GalleryScene[] = [];
  for (const screen of screens) {
    await placeMain(app, screen);
    const { scrollHeight, clientHeight } = await app.execute<{ scrollHeight: number; clientHeight: number }>(
      "const v = document.querySelector('main.view'); return { scrollHeight: v.scrollHeight, clientHeight: v.clientHeight };",
    );
    const step = clientHeight - pageOverlap;
    const pages = screen.scrolled ? 1 + Math.max(0, Math.ceil((scrollHeight - clientHeight) / step)) : 1;
    for (let page = 0; page < pages; page += 1) {
      const last = page === pages - 1;
      scenes.push({
        name: screen.scrolled ? `${screen.name}-${page + 1}` : screen.name,
        prepare: async () => {
          if (page === 0) await placeMain(app, screen);
          await scrollView(app, last && page > 0 ? null : page * step);
        },
      });
    }
  }
  return scenes;
}

/** The gallery of the home view as it is now; the window and the view are put back afterwards. */
async function homeGallery(app: Korvane, name: string): Promise<string[]> {
  const scenes = await pageScenes(app);
  try {
    const files = await galleryShots(app, "main", name, { scenes });
    expect(files).toHaveLength(scenes.length * 4);
    return files;
  } finally {
    await placeMain(app, { width: 900, height: 640 });
    await scrollView(app, 0);
  }
}

describe("the home view against the stand-in server", () => {
  // Noon, give or take the minutes: the greeting, the calendar's fixed entries
  // (lunch at one) and the seeded times fall the same way at any hour of the run.
  const korvane = useKorvane({ signedIn: true, timeZone: zoneAtHour(12) });

  test("an empty account shows each card's empty text, pictured in both languages and themes", async () => {
    const { app } = korvane;
    await openHome(app);
    await wait("the empty cards", async () => {
      const shown = await cards(app);
      return (
        shown.Inbox?.includes("The Inbox is empty ✓") && shown["Recent notes"]?.includes("No notes yet.")
      );
    });
    await homeGallery(app, "home-empty");
  }, 240_000);

  test("a full account: its tasks, reminders, calendar entries, inbox and notes on their cards", async () => {
    const { app, standIn, user } = korvane;
    await seed(standIn, user);
    await app.hubCall("openMain", { view: "today" });
    await wait("the today view", () => app.execute<boolean>("return !document.querySelector('.home-view');"));
    await openHome(app);
    await wait("the seeded cards", async () => {
      const shown = await cards(app);
      return (
        !!shown.Today?.includes("Pay the electricity bill") &&
        !!shown["Upcoming reminders"]?.includes("Take the medicine") &&
        !!shown.Inbox?.includes("2 items to sort") &&
        !!shown["Recent notes"]?.includes("Trip") &&
        !!shown["Coming up"]?.includes("Lunch with Noa")
      );
    });
    const heading = await app.execute<string>("return document.querySelector('.home-view h1').textContent;");
    expect(heading).toBe("Good afternoon, E2E");
    await homeGallery(app, "home-full");
  }, 240_000);

  test("done from the today card reaches the server, and undo brings the task back", async () => {
    const { app, standIn, user } = korvane;
    const title = "Pay the electricity bill";
    const status = async () => ((await titlesIn(standIn, user, ["done"])).includes(title) ? "done" : "open");
    await wait("the task's box ticked", () =>
      app.execute<boolean>(
        `const [title] = arguments;
        const box = [...document.querySelectorAll(".home-task label")].find((l) => l.textContent.trim() === title)?.querySelector("input");
        if (!box || box.disabled) return false;
        box.click();
        return true;`,
        title,
      ),
    );
    await wait("the task done on the server", async () => (await status()) === "done");
    await wait("the undo bar's button", () =>
      app.execute<boolean>(`
        const undo = document.querySelector(".undo-bar button");
        if (!undo || undo.disabled) return false;
        undo.click();
        return true;`),
    );
    await wait("the task open again", async () => (await status()) !== "done");
  }, 120_000);

  test("a dump from the brain-dump card reaches the server and empties the field", async () => {
    const { app, standIn, user } = korvane;
    const text = "buy milk tomorrow";
    // React may render the field again between two scripts: each step checks what the field holds.
    await wait("the dump in the field", () =>
      app.execute<boolean>(
        `const [text] = arguments;
        const field = document.querySelector(".dump-card textarea");
        if (!field || field.disabled) return false;
        if (field.value !== text) {
          Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(field, text);
          field.dispatchEvent(new Event("input", { bubbles: true }));
        }
        return field.value === text;`,
        text,
      ),
    );
    await wait("the send button pressed", () =>
      app.execute<boolean>(
        `const [text] = arguments;
        const field = document.querySelector(".dump-card textarea");
        const button = document.querySelector(".dump-card button[type=submit]");
        if (!field || field.value !== text || !button || button.disabled) return false;
        button.click();
        return true;`,
        text,
      ),
    );
    await wait("the field emptied", () =>
      app.execute<boolean>("return document.querySelector('.dump-card textarea')?.value === '';"),
    );
    await wait("the dump on the server", async () =>
      (await titlesIn(standIn, user, ["inbox", "todo", "doing"])).some((t) => /milk/i.test(t)),
    );
  }, 120_000);
});
