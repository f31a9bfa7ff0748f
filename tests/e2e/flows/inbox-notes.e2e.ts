// The inbox and notes views against the stand-in server: a capture that lands in
// the inbox and leaves it as a note, a task or nothing, each undone once; a note
// opened, edited, saved and deleted; and the gallery of both views.
import { describe, expect, test } from "vitest";
import { dictionaries, type Locale } from "../../../src/shared/strings";
import { eventually, pressKeys, typeText, useKorvane } from "../harness";
import { galleryShots } from "../harness/gallery";
import { openNote, undoOf } from "../harness/page";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

// A slow, shared machine: every state gets time to arrive.
const patience = { timeout: 30_000 };
const wait = <T>(what: string, probe: () => T | Promise<T>) => eventually(what, probe, patience);

interface ServerTask {
  id: string;
  title: string;
  status: string;
}

interface ServerNote {
  id: string;
  title: string | null;
  body: string;
}

function server(standIn: StandIn, user: SignedUpUser) {
  const call = <T>(method: string, path: string, body?: unknown) =>
    standIn.request<T>(user, method, path, body);
  return {
    call,
    inbox: async () => (await call<{ items: ServerTask[] }>("GET", "/tasks?status=inbox&limit=200")).items,
    status: async (id: string) => {
      for (const status of ["inbox", "todo"]) {
        const page = await call<{ items: ServerTask[] }>("GET", `/tasks?status=${status}&limit=200`);
        if (page.items.some((t) => t.id === id)) return status;
      }
      return "gone";
    },
    notes: async () => (await call<{ items: ServerNote[] }>("GET", "/notes?limit=200")).items,
  };
}

// Page-side: the row of a title, a button in it by its accessible name.
const pressScript = `
const [view, title, name] = arguments;
const rows = [...document.querySelectorAll(view + " li")];
const row = title === null ? document : rows.find((r) => r.textContent.includes(title));
const button = row && [...row.querySelectorAll("button")].find(
  (b) => !b.disabled && (b.getAttribute("aria-label") ?? b.textContent).trim() === name);
button?.click();
return !!button;`;

const page = {
  titles: (app: Korvane, selector: string) =>
    app.execute<string[]>(
      "return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent.trim());",
      selector,
    ),
  press: (app: Korvane, view: string, title: string | null, name: string) =>
    wait(`${name} on ${title ?? "the page"}`, () => app.execute<boolean>(pressScript, view, title, name)),
  open: openNote,
  /** Sets an editor field of the open note through its own setter, so React sees it. */
  type: (app: Korvane, selector: string, value: string) =>
    app.execute<boolean>(
      `const [selector, value] = arguments;
      const field = document.querySelector(".note-open " + selector);
      if (!field) return false;
      const proto = Object.getPrototypeOf(field);
      Object.getOwnPropertyDescriptor(proto, "value").set.call(field, value);
      field.dispatchEvent(new Event("input", { bubbles: true }));
      return true;`,
      selector,
      value,
    ),
};

async function openView(app: Korvane, view: "inbox" | "notes") {
  await app.switchTo("main");
  await app.hubCall("openMain", { view });
  await app.waitShown("main", patience.timeout);
  await app.switchTo("main");
  await wait(`the ${view} view`, () =>
    app.execute<boolean>(`return !!document.querySelector('.${view}-view');`),
  );
}

describe("the inbox and notes views against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });

  test("a capture lands in the inbox; → Note, → Task and delete each leave it, and undo brings it back", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    await eventually("the hub's live connection", async () => (await app.hubState()).live.connected, {
      timeout: 40_000,
    });
    const line = "someday learn the banjo";
    await pressKeys("shift+super+space");
    await app.waitShown("capture", patience.timeout);
    await app.switchTo("capture");
    await wait("the capture field focused and empty", () =>
      app.execute<boolean>(
        "const f = document.activeElement; return f?.classList.contains('command-input') && !f.disabled && f.value === '';",
      ),
    );
    await typeText(line);
    await wait("the line in the field", () =>
      app.execute<boolean>("return document.querySelector('.command-input')?.value === arguments[0];", line),
    );
    await pressKeys("Return");
    const [captured] = await wait("the capture in the inbox", async () => {
      const found = (await s.inbox()).filter((t) => t.title.includes("banjo"));
      return found.length > 0 && found;
    });
    if (!captured) throw new Error("no capture");

    await openView(app, "inbox");
    await wait("the captured row", async () =>
      (await page.titles(app, ".inbox-title")).includes(captured.title),
    );

    await undoOf(app, async () => {
      await page.press(app, ".inbox-view", captured.title, "→ Note");
      await wait("the note", async () => (await s.notes()).some((n) => n.body.includes("banjo")));
      await wait(
        "the row gone",
        async () => !(await page.titles(app, ".inbox-title")).includes(captured.title),
      );
    });
    await wait("back in the inbox", async () => (await s.status(captured.id)) === "inbox");
    await wait("the note undone", async () => !(await s.notes()).some((n) => n.body.includes("banjo")));
    await wait("the row back", async () => (await page.titles(app, ".inbox-title")).includes(captured.title));

    await undoOf(app, async () => {
      await page.press(app, ".inbox-view", captured.title, "→ Task");
      await wait("a task", async () => (await s.status(captured.id)) === "todo");
    });
    await wait("in the inbox again", async () => (await s.status(captured.id)) === "inbox");

    await wait("the row back", async () => (await page.titles(app, ".inbox-title")).includes(captured.title));
    await undoOf(app, async () => {
      await page.press(app, ".inbox-view", captured.title, "🗑 Delete");
      await wait("deleted", async () => (await s.status(captured.id)) === "gone");
    });
    await wait("restored", async () => (await s.status(captured.id)) === "inbox");
    await wait("the row back once more", async () =>
      (await page.titles(app, ".inbox-title")).includes(captured.title),
    );
  }, 240_000);

  test("a note opens, is edited and saved, then deleted", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    for (const n of await s.notes()) await s.call("DELETE", `/notes/${n.id}`);
    const made = await s.call<ServerNote>("POST", "/notes", { title: "Groceries", body: "milk\nbread" });
    await openView(app, "notes");
    await page.open(app, "Groceries");
    await wait("the open note", async () =>
      (await page.titles(app, ".note-open .note-body")).includes("milk\nbread"),
    );
    await page.press(app, ".notes-view", "Groceries", "Edit");
    await wait("the editor", () => page.type(app, "textarea", "milk\nbread\neggs "));
    await page.type(app, "input", "  Shopping ");
    await page.press(app, ".notes-view", null, "Save");
    const saved = await wait("the saved note", async () => {
      const n = (await s.notes()).find((x) => x.id === made.id);
      return n?.title === "Shopping" && n;
    });
    expect(saved.body).toBe("milk\nbread\neggs ");
    await wait("reading again", async () =>
      (await page.titles(app, ".note-open .note-heading")).includes("Shopping"),
    );

    await page.press(app, ".notes-view", "Shopping", "🗑 Delete");
    await wait("the note gone", async () => !(await s.notes()).some((n) => n.id === made.id));
    await wait("its row gone", async () => (await page.titles(app, ".notes-view li")).length === 0);
  }, 180_000);

  test("an edit left unsaved survives a restart: the note opens again in its editor with it", async () => {
    const { standIn, user } = korvane;
    const s = server(standIn, user);
    const made = await s.call<ServerNote>("POST", "/notes", {
      title: "Packing list",
      body: "passport\ncharger",
    });
    const typed = "passport\ncharger\nsun cream";
    let app = korvane.app;
    await openView(app, "notes");
    await page.open(app, "Packing list");
    await page.press(app, ".notes-view", "Packing list", "Edit");
    await wait("the typing", () => page.type(app, "textarea", typed));

    app = await korvane.restart();
    await app.switchTo("main");
    await wait("the hub to sign in", async () => (await app.hubState()).paired);
    await openView(app, "notes");
    await page.open(app, "Packing list");
    await wait("the editor with what was typed", () =>
      app.execute<boolean>(
        "return document.querySelector('.note-open textarea')?.value === arguments[0];",
        typed,
      ),
    );
    // Cancel drops it: the note reads as stored, here and after the next opening.
    await page.press(app, ".notes-view", null, "Cancel");
    await wait("reading again", async () =>
      (await page.titles(app, ".note-open .note-body")).includes("passport\ncharger"),
    );
    expect((await s.notes()).find((n) => n.id === made.id)?.body).toBe("passport\ncharger");
    expect(await app.execute("return localStorage.getItem('drafts');")).toBeNull();
  }, 180_000);

  test("gallery: both views empty and full, and a note open to read and to edit", async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    for (const t of await s.inbox()) await s.call("DELETE", `/tasks/${t.id}`);
    for (const n of await s.notes()) await s.call("DELETE", `/notes/${n.id}`);
    const rowsOf = { inbox: ".inbox-row", notes: ".notes-view li" };
    const isOpen = () => app.execute<boolean>("return !!document.querySelector('.note-open');");
    const isEditing = () =>
      app.execute<boolean>("return !!document.querySelector('.note-open .note-editor');");
    const loadState = () =>
      app.execute<string | null>("return document.querySelector('.load-state')?.textContent ?? null;");
    interface Shown {
      rows: number;
      open?: string;
      editing?: boolean;
    }
    // The view as pictured: its rows (or its empty line) loaded, the note open, two frames painted.
    const settle = async (view: "inbox" | "notes", locale: Locale, { rows, open, editing }: Shown) => {
      await wait(`${rows} rows`, async () => (await page.titles(app, rowsOf[view])).length === rows);
      if (rows === 0) {
        const empty = dictionaries[locale][view === "inbox" ? "inboxEmpty" : "notesEmpty"];
        await wait("the empty line", async () => (await loadState()) === empty);
      }
      if (open && !(await isOpen())) await page.open(app, open);
      if (open) await wait("the note open", isOpen);
      if (editing && !(await isEditing()))
        await page.press(app, ".notes-view", open ?? null, dictionaries[locale].edit);
      if (editing) await wait("the editor", isEditing);
      await app.executeAsync(
        "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));",
      );
    };
    const shots = async (view: "inbox" | "notes", name: string, shown: Shown) => {
      await openView(app, view);
      await galleryShots(app, "main", `${view}-${name}`, {
        prepare: (locale) => settle(view, locale, shown),
      });
    };
    await shots("inbox", "empty", { rows: 0 });
    await shots("notes", "empty", { rows: 0 });

    const titles = [
      "Call the dentist about the crown and ask whether Thursday afternoon still works",
      "Learn the banjo",
      "לקנות מתנה ליום ההולדת של נועה",
      "Fix the bike",
    ];
    for (const title of titles) await s.call("POST", "/tasks", { title, status: "inbox" });
    await s.call("POST", "/notes", { title: "Groceries", body: "milk\nbread\neggs" });
    await s.call("POST", "/notes", { body: "רעיונות לטיול בצפון\nלבדוק מסלולים" });
    await s.call("POST", "/notes", {
      title: "Meeting notes",
      body: "Quarterly review: the team agreed to move the launch by two weeks so the documentation can catch up.",
    });
    await shots("inbox", "full", { rows: 4 });
    await shots("notes", "full", { rows: 3 });
    await shots("notes", "open", { rows: 3, open: "Meeting notes" });
    await shots("notes", "editing", { rows: 3, open: "Meeting notes", editing: true });
  }, 600_000);
});
