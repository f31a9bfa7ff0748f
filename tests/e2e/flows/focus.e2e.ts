// The focus view against the stand-in server: a 25-minute focus started on a
// task and step, its ring against the server's session, the close-out after the
// stand-in runs the session out, a break that counts down and ends, and a paused
// focus offered again after a restart; the gallery of each state.
import { describe, expect, test } from "vitest";
import { clickButton, eventually, focusViewCard, galleryShots, useKorvane } from "../harness";
import type { Korvane } from "../harness/korvane";
import type { SignedUpUser, StandIn } from "../harness/stand-in";

// A busy two-core machine answers slowly: every wait for the page or the server gets room.
const slow = { timeout: 30_000 };

interface ServerSession {
  id: string;
  taskId: string | null;
  title: string | null;
  startedAt: string;
  plannedEndAt: string;
  endedAt: string | null;
  outcome: string | null;
}

interface ServerTask {
  id: string;
  title: string;
  status: string;
}

function server(standIn: StandIn, user: SignedUpUser) {
  const call = <T>(method: string, path: string, body?: unknown) =>
    standIn.request<T>(user, method, path, body);
  return {
    addTask: (fields: Record<string, unknown>) => call<ServerTask>("POST", "/tasks", fields),
    current: () => call<{ session: ServerSession | null; awaitingOutcome: boolean }>("GET", "/focus/current"),
    runOut: () => call<ServerSession>("POST", "/test/focus/end", {}),
    task: async (id: string) => {
      for (const status of ["todo", "doing", "done"]) {
        const page = await call<{ items: ServerTask[] }>("GET", `/tasks?status=${status}&limit=200`);
        const found = page.items.find((t) => t.id === id);
        if (found) return found;
      }
      throw new Error(`no task ${id}`);
    },
  };
}

const waitForState = (app: Korvane, kind: string) =>
  eventually(`the focus view's ${kind} card`, async () => (await focusViewCard(app)) === kind, slow);

/** The seconds the ring or the break shows, read from its timer. */
const timerSeconds = (app: Korvane) =>
  app.execute<number | null>(`
    const text = document.querySelector(".focus-view [role=timer]")?.textContent ?? "";
    const parts = text.split(":").map(Number);
    if (parts.length < 2 || parts.some(Number.isNaN)) return null;
    return parts.reduce((total, part) => total * 60 + part, 0);`);

const page = {
  /** Picks the option shown as `text` in the select labelled `label`. */
  select: (app: Korvane, label: string, text: string) =>
    app.execute<boolean>(
      `const [label, text] = arguments;
      const found = [...document.querySelectorAll(".focus-view label")].find((l) => l.textContent.trim() === label);
      const select = found?.control;
      const option = select && [...select.options].find((o) => o.textContent === text);
      if (!option) return false;
      Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, option.value);
      select.dispatchEvent(new Event("change", { bubbles: true }));
      return select.value === option.value;`,
      label,
      text,
    ),
  /** Presses the length shown as `name`; true once it is the chosen one. */
  length: (app: Korvane, name: string) =>
    app.execute<boolean>(
      `const [name] = arguments;
      const radio = [...document.querySelectorAll(".focus-lengths input[type=radio]")].find(
        (r) => r.closest("label")?.textContent.trim() === name);
      if (!radio) return false;
      if (!radio.checked) radio.click();
      return radio.checked;`,
      name,
    ),
  text: (app: Korvane, selector: string) =>
    app.execute<string | null>("return document.querySelector(arguments[0])?.textContent ?? null;", selector),
};

async function openFocus(app: Korvane) {
  await app.switchTo("main");
  await eventually("the hub to sign in", async () => (await app.hubState()).paired, slow);
  await app.hubCall("openMain", { view: "focus" });
  await app.waitShown("main", slow.timeout);
  await app.switchTo("main");
  await eventually(
    "the focus view",
    () => app.execute<boolean>("return !!document.querySelector('.focus-view');"),
    slow,
  );
}

/** Shows another view and the focus view again: the view reads its stored values anew. */
async function reopenFocus(app: Korvane) {
  await app.hubCall("openMain", { view: "home" });
  await eventually(
    "the home view",
    () => app.execute<boolean>("return !!document.querySelector('.home-view');"),
    slow,
  );
  await openFocus(app);
}

describe("the focus view against the stand-in server", () => {
  const korvane = useKorvane({ signedIn: true });
  const report = "Write the quarterly report";

  test("a 25-minute focus starts on a task and its chosen step; the ring follows the server's session", {
    timeout: 180_000,
  }, async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    const parent = await s.addTask({ title: report });
    await s.addTask({ title: "Gather the numbers", parentId: parent.id });
    await s.addTask({ title: "Draft the summary", parentId: parent.id });
    await openFocus(app);
    await waitForState(app, "before");
    // Pictured first: a new language starts the view again, with the default choices.
    await galleryShots(app, "main", "focus-setup");
    await waitForState(app, "before");
    await eventually("the report among the tasks", () => page.select(app, "Task", report), slow);
    await eventually(
      "the report's steps",
      () => page.select(app, "Step (optional)", "Draft the summary"),
      slow,
    );
    await eventually("25 minutes chosen", () => page.length(app, "25 min"), slow);
    await clickButton(app, "Start a 25-minute focus");
    await waitForState(app, "running");

    const { session } = await s.current();
    expect(session?.title).toBe(report);
    expect(Date.parse(session!.plannedEndAt) - Date.parse(session!.startedAt)).toBe(25 * 60_000);
    expect(await page.text(app, ".focus-step-title")).toBe("Draft the summary");
    // The hub's summary names the same session, and the ring counts towards the server's end.
    await eventually(
      "the hub's summary of the session",
      async () => (await app.hubState()).live.nowNext?.focus?.sessionId === session!.id,
      slow,
    );
    const first = await eventually("the ring's time", () => timerSeconds(app), slow);
    const serverLeft = (Date.parse(session!.plannedEndAt) - Date.now()) / 1000;
    expect(Math.abs(first - serverLeft)).toBeLessThan(5);
    await eventually(
      "the ring to count down",
      async () => ((await timerSeconds(app)) ?? first) < first,
      slow,
    );
    await galleryShots(app, "main", "focus-running");
  });

  test("the stand-in runs the session out: the close-out asks, and a break counts down and ends", {
    timeout: 180_000,
  }, async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    await s.runOut();
    await waitForState(app, "closeout");
    expect(await page.text(app, ".focus-closeout .card-title")).toBe(`⏱ Time’s up: \u2068${report}\u2069`);
    await galleryShots(app, "main", "focus-closeout");

    await clickButton(app, "☕ Break · 5 min");
    await waitForState(app, "break");
    // Answered: the server holds no session and waits for no outcome any more.
    expect(await s.current()).toEqual({ session: null, awaitingOutcome: false });
    await galleryShots(app, "main", "focus-break");

    // A break a few seconds from its end, as after a restart late in it: it counts down and goes by itself.
    await app.execute("localStorage.setItem('focusBreakUntil', String(Date.now() + 4000));");
    await reopenFocus(app);
    await waitForState(app, "break");
    const left = await eventually("the break's time", () => timerSeconds(app), slow);
    expect(left).toBeLessThanOrEqual(4);
    await waitForState(app, "before");
  });

  test("a paused focus is offered again after a restart, and resumes", { timeout: 180_000 }, async () => {
    const { app, standIn, user } = korvane;
    const s = server(standIn, user);
    // The report is under way since its first session; a task of its own is paused here.
    const offsite = await s.addTask({ title: "Plan the team offsite" });
    await eventually("the offsite chosen", () => page.select(app, "Task", offsite.title), slow);
    await eventually("15 minutes chosen", () => page.length(app, "15 min"), slow);
    await clickButton(app, "Start a 15-minute focus");
    await waitForState(app, "running");
    await clickButton(app, "⏸️ Pause");
    await waitForState(app, "paused");
    expect(await s.current()).toEqual({ session: null, awaitingOutcome: false });

    const again = await korvane.restart();
    await openFocus(again);
    await waitForState(again, "paused");
    expect(await page.text(again, ".focus-paused p")).toMatch(
      /^\u2068Plan the team offsite\u2069 — 1[345] min left$/,
    );
    await galleryShots(again, "main", "focus-paused");
    await clickButton(again, "Resume");
    await waitForState(again, "running");
    const { session } = await s.current();
    expect(session?.endedAt).toBeNull();
    expect(session?.title).toBe(offsite.title);
    await clickButton(again, "✓ Done");
    await eventually(
      "the offsite done on the server",
      async () => (await s.task(offsite.id)).status === "done",
      slow,
    );
    await waitForState(again, "before");
  });
});
