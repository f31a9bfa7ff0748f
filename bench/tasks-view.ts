// The tasks view with many open tasks at the stand-in server: from choosing the
// view in the sidebar to its rows on screen, and from an area-filter change to
// the filtered rows on screen. Runs last: it signs a user in (the keyring is the
// session's) and takes the token out of the keyring again when done.
import { clearDeviceToken } from "../tests/support/secret-service";
import { seedSignedIn } from "../tests/support/signed-in";
import { eventually } from "../tests/support/wait";
import { DrivenKorvane, freshUser } from "./lib/korvane";
import { median } from "./lib/stats";

export interface TasksViewResult {
  tasks: number;
  /** Sidebar choice to every row painted, data load included. */
  viewShownMs: number;
  /** One area chip pressed to its rows painted. */
  filterNarrowMs: number;
  /** "All" pressed again to every row painted. */
  filterWidenMs: number;
}

const areas = ["job", "project", "personal", "leisure", "admin", "health", "social"] as const;

async function call<T>(
  url: string,
  token: string | null,
  method: string,
  path: string,
  body?: unknown,
): Promise<T> {
  const headers: Record<string, string> = { "content-type": "application/json" };
  if (token) headers.authorization = `Bearer ${token}`;
  const reply = await fetch(`${url}/api/v1${path}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(20_000),
  });
  if (!reply.ok) throw new Error(`${method} ${path}: HTTP ${reply.status} ${await reply.text()}`);
  return (await reply.json()) as T;
}

/** A new account at the stand-in with `count` open tasks spread over the areas and the week. */
async function accountWithTasks(url: string, count: number) {
  const account = await call<{ token: string; deviceId: string }>(url, null, "POST", "/auth/sign-up", {
    email: `bench-${crypto.randomUUID()}@example.com`,
    password: "correct horse battery staple",
    name: "Bench",
    locale: "en",
    deviceName: "Korvane bench",
    deviceKind: "desktop",
  });
  const perArea = new Map<string, number>();
  const next = { i: 0 };
  const worker = async () => {
    while (next.i < count) {
      const i = next.i++;
      const area = areas[i % areas.length] ?? "personal";
      perArea.set(area, (perArea.get(area) ?? 0) + 1);
      const hours = (i % 10) * 17 - 20;
      await call(url, account.token, "POST", "/tasks", {
        title: `Open task number ${i + 1}`,
        area,
        scheduledAt: i % 4 === 3 ? undefined : new Date(Date.now() + hours * 3_600_000).toISOString(),
        estimateMin: i % 2 === 0 ? 25 : undefined,
      });
    }
  };
  await Promise.all(Array.from({ length: 8 }, worker));
  return { ...account, jobTasks: perArea.get("job") ?? 0 };
}

// Presses the control, then waits until the view shows `rows` rows and two frames are painted.
const timedScript = `
const [selector, text, rows, done] = arguments;
const target = [...document.querySelectorAll(selector)].find(
  (el) => (el.querySelector(".nav-label") ?? el).textContent.trim() === text);
if (!target) { done(-1); return; }
const start = performance.now();
target.click();
const check = () => {
  if (document.querySelectorAll(".tasks-view .row").length !== rows) { requestAnimationFrame(check); return; }
  requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
};
check();
`;

async function timed(k: DrivenKorvane, what: string, selector: string, text: string, rows: number) {
  const ms = await k.executeAsync<number>(timedScript, selector, text, rows);
  if (ms < 0) throw new Error(`tasks view bench: no ${what} to press ("${text}")`);
  return ms;
}

export async function measureTasksView(
  root: string,
  count: number,
  repeats: number,
): Promise<TasksViewResult> {
  const url = process.env.KORVANE_DEVSERVER_URL;
  if (!url) throw new Error("tasks view bench: no stand-in server (run inside scripts/test-session)");
  const account = await accountWithTasks(url, count);
  const env = { ...freshUser(root), KORVANE_CONSOLE: "1" };

  const first = await DrivenKorvane.launch(env);
  try {
    await seedSignedIn(first, { token: account.token, deviceId: account.deviceId, serverUrl: url });
  } catch (err) {
    await first.stop();
    throw err;
  }
  // Its own quit: the server URL it stored is on disk for the next start.
  await first.quit();

  const k = await DrivenKorvane.launch(env);
  const view: number[] = [];
  const narrow: number[] = [];
  const widen: number[] = [];
  try {
    await eventually(
      "the hub to sign in",
      async () => (await k.hubCall<{ paired: boolean }>("getState")).paired,
      { timeout: 20_000 },
    );
    await k.switchTo("main");
    await k.hubCall("setLocale", "en");
    await k.hubCall("openMain", { view: "home" });
    await k.switchTo("main");
    await eventually(
      "the sidebar",
      () => k.execute<boolean>("return !!document.querySelector('.nav-item');"),
      {
        timeout: 20_000,
      },
    );
    for (let i = 0; i < repeats; i++) {
      await timed(k, "home item", ".nav-item", "Home", 0);
      view.push(await timed(k, "tasks item", ".nav-item", "Tasks", count));
      narrow.push(await timed(k, "area chip", ".area-filter", "Work", account.jobTasks));
      widen.push(await timed(k, "All chip", ".area-filter", "All", count));
    }
  } finally {
    await k.stop();
    await clearDeviceToken();
  }
  return {
    tasks: count,
    viewShownMs: median(view),
    filterNarrowMs: median(narrow),
    filterWidenMs: median(widen),
  };
}
