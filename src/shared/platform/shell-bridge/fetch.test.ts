// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deadline } from "../../api/deadline";
import { type FakeShell, installFakeShell } from "../../../testing/fake-shell";
import { fetchWithTimeouts } from "./fetch";

/** The shell's HTTP service with answers that the test gives when it likes. */
function httpService() {
  const waiting = new Map<string, { resolve(value: unknown): void; reject(err: Error): void }>();
  const answer = (cmd: string, args: Record<string, unknown>) => {
    if (cmd === "http.fetch_cancel" || cmd === "http.fetch_cancel_body") return null;
    return new Promise((resolve, reject) => waiting.set(`${cmd} ${String(args.rid)}`, { resolve, reject }));
  };
  const settle = (cmd: string, rid: number) => {
    const pending = waiting.get(`${cmd} ${rid}`);
    if (!pending) throw new Error(`no ${cmd} of request ${rid} is waiting`);
    waiting.delete(`${cmd} ${rid}`);
    return pending;
  };
  return {
    answer,
    head: (rid: number, status = 200, headers: [string, string][] = []) =>
      settle("http.fetch", rid).resolve({ status, status_text: "", headers, url: "http://h:1/final" }),
    body: (rid: number, text: string) => settle("http.fetch_read_body", rid).resolve(text),
    fail: (cmd: string, rid: number, text: string) => settle(cmd, rid).reject(new Error(text)),
  };
}

let shell: FakeShell;
let http: ReturnType<typeof httpService>;
const sent = () => shell.calls.map(({ cmd, args }) => ({ cmd, rid: args.rid }));
const rid = () => shell.calls[0]!.args.rid as number;
const settled = <T>(p: Promise<T>) =>
  p.then(
    (v) => ({ value: v }),
    (e: unknown) => ({ error: e }),
  );

beforeEach(() => {
  vi.useFakeTimers();
  http = httpService();
  shell = installFakeShell({ answer: http.answer });
});

afterEach(() => {
  shell.uninstall();
  vi.useRealTimers();
});

describe("fetchWithTimeouts", () => {
  it("hands the request to the shell and gives a standard response", async () => {
    const call = fetchWithTimeouts("http://h:1/api/v1/tasks", {
      method: "PATCH",
      headers: { Authorization: "Bearer t", "Content-Type": "application/json" },
      body: '{"status":"done"}',
    });
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.calls[0]!.cmd).toBe("http.fetch");
    expect(shell.calls[0]!.args).toEqual({
      rid: rid(),
      method: "PATCH",
      url: "http://h:1/api/v1/tasks",
      headers: [
        ["Authorization", "Bearer t"],
        ["Content-Type", "application/json"],
      ],
      body: '{"status":"done"}',
      connect_timeout_ms: 5000,
    });
    http.head(rid(), 404, [
      ["Content-Type", "application/json"],
      ["X-Twice", "a"],
      ["X-Twice", "b"],
    ]);
    const response = await call;
    expect({ status: response.status, ok: response.ok, url: response.url }).toEqual({
      status: 404,
      ok: false,
      url: "http://h:1/final",
    });
    expect(response.headers.get("content-type")).toBe("application/json");
    expect(response.headers.get("x-twice")).toBe("a, b");
    const text = response.text();
    await vi.advanceTimersByTimeAsync(0);
    http.body(rid(), '{"error":{}}');
    await expect(text).resolves.toBe('{"error":{}}');
    await expect(response.text()).rejects.toThrow(TypeError);
    expect(vi.getTimerCount()).toBe(0);
    expect(sent().map((c) => c.cmd)).toEqual(["http.fetch", "http.fetch_read_body"]);
  });

  it.each([
    ["the reply", "http.fetch_cancel", 0],
    ["the body", "http.fetch_cancel_body", 14_000],
  ])("cuts off at 15000 ms while %s is awaited, and cancels it in the shell", async (_, cancel, headAt) => {
    const call = settled(
      fetchWithTimeouts("http://h:1/", { method: "GET", headers: {} }).then(async (response) => {
        await vi.advanceTimersByTimeAsync(0);
        return response.text();
      }),
    );
    if (headAt > 0) {
      await vi.advanceTimersByTimeAsync(headAt);
      http.head(rid());
    }
    await vi.advanceTimersByTimeAsync(14_999 - headAt);
    expect(sent().some((c) => c.cmd === cancel)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    const outcome = await call;
    expect(outcome).toMatchObject({ error: { name: "TimeoutError" } });
    expect(sent().at(-1)).toEqual({ cmd: cancel, rid: rid() });
  });

  it("drops an unread body in the shell when the limit runs out", async () => {
    const call = fetchWithTimeouts("http://h:1/", { method: "GET", headers: {} });
    await vi.advanceTimersByTimeAsync(0);
    http.head(rid(), 204);
    await call;
    await vi.advanceTimersByTimeAsync(15_000);
    expect(sent().at(-1)).toEqual({ cmd: "http.fetch_cancel_body", rid: rid() });
  });

  it("a call with its own signal is not cut at 15000 ms", async () => {
    const limit = deadline(150_000);
    const call = fetchWithTimeouts("http://h:1/", {
      method: "POST",
      headers: {},
      body: "{}",
      signal: limit.signal,
    });
    await vi.advanceTimersByTimeAsync(100_000);
    http.head(rid());
    const response = await call;
    const text = response.text();
    await vi.advanceTimersByTimeAsync(40_000);
    http.body(rid(), "late but fine");
    await expect(text).resolves.toBe("late but fine");
    limit.clear();
  });

  it("a caller's cancellation fails the call at once with its reason", async () => {
    const controller = new AbortController();
    const call = settled(
      fetchWithTimeouts("http://h:1/", { method: "GET", headers: {}, signal: controller.signal }),
    );
    await vi.advanceTimersByTimeAsync(0);
    controller.abort(new Error("view closed"));
    expect(await call).toEqual({ error: new Error("view closed") });
    expect(sent()).toEqual([
      { cmd: "http.fetch", rid: rid() },
      { cmd: "http.fetch_cancel", rid: rid() },
    ]);
  });

  it("an already cancelled signal sends nothing", async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(
      fetchWithTimeouts("http://h:1/", { method: "GET", headers: {}, signal: controller.signal }),
    ).rejects.toMatchObject({
      name: "AbortError",
    });
    expect(shell.calls).toEqual([]);
  });

  it("fails with the shell's error and leaves no timer", async () => {
    const call = settled(fetchWithTimeouts("http://h:1/", { method: "GET", headers: {} }));
    await vi.advanceTimersByTimeAsync(0);
    http.fail("http.fetch", rid(), "connect timed out after 5000 ms");
    expect(await call).toEqual({ error: new Error("connect timed out after 5000 ms") });
    expect(vi.getTimerCount()).toBe(0);
    expect(sent().map((c) => c.cmd)).toEqual(["http.fetch"]);
  });

  it("gives each exchange its own id", async () => {
    void fetchWithTimeouts("http://h:1/a", { method: "GET", headers: {} }).catch(() => undefined);
    void fetchWithTimeouts("http://h:1/b", { method: "GET", headers: {} }).catch(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    const [a, b] = shell.calls.map((c) => c.args.rid);
    expect(a).not.toBe(b);
    await vi.advanceTimersByTimeAsync(15_000);
  });
});
