// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiClient } from "../api";
import { type ApiSources, useApi } from "./use-api";
import { useDebounced } from "./use-debounced";
import { useQuery } from "./use-query";

const client = (name: string) => new ApiClient(`http://${name}`, "token", vi.fn());

/** A fetcher whose replies the test hands out, in any order. */
function controlledFetcher() {
  const pending: { key: string; resolve(v: string): void; reject(e: Error): void }[] = [];
  const fetcher = vi.fn(
    (api: ApiClient) =>
      new Promise<string>((resolve, reject) => pending.push({ key: api.serverUrl, resolve, reject })),
  );
  return { fetcher, pending };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("useQuery", () => {
  it("stays loading with no data while it never had a client", () => {
    const { fetcher } = controlledFetcher();
    const { result } = renderHook(() => useQuery(null, fetcher, "k"));
    expect(result.current).toMatchObject({ data: undefined, loading: true, failed: false });
    expect(fetcher).not.toHaveBeenCalled();
  });

  it("fetches again on a new key or reload, never on a new fetcher alone", async () => {
    const api = client("a");
    const { fetcher, pending } = controlledFetcher();
    const { result, rerender } = renderHook(({ key, f }) => useQuery(api, f, key), {
      initialProps: { key: "k1", f: fetcher },
    });
    await act(async () => pending[0]!.resolve("one"));
    expect(result.current).toMatchObject({ data: "one", loading: false });
    rerender({ key: "k1", f: vi.fn(fetcher) });
    expect(fetcher).toHaveBeenCalledTimes(1);
    rerender({ key: "k2", f: fetcher });
    expect(result.current).toMatchObject({ data: "one", loading: true }); // old data stays while loading
    act(() => result.current.reload());
    expect(fetcher).toHaveBeenCalledTimes(3);
  });

  it("ignores a late reply after a key change", async () => {
    const api = client("a");
    const { fetcher, pending } = controlledFetcher();
    const { result, rerender } = renderHook(({ key }) => useQuery(api, fetcher, key), {
      initialProps: { key: "day-1" },
    });
    rerender({ key: "day-2" });
    await act(async () => pending[1]!.resolve("day 2"));
    await act(async () => pending[0]!.resolve("day 1"));
    expect(result.current).toMatchObject({ data: "day 2", loading: false, failed: false });
  });

  it("keeps the data and flags a failure until the next success", async () => {
    const api = client("a");
    const { fetcher, pending } = controlledFetcher();
    const { result } = renderHook(() => useQuery(api, fetcher, "k"));
    await act(async () => pending[0]!.resolve("one"));
    act(() => result.current.reload());
    await act(async () => pending[1]!.reject(new Error("offline")));
    expect(result.current).toMatchObject({ data: "one", loading: false, failed: true });
    act(() => result.current.reload());
    expect(result.current).toMatchObject({ failed: true, loading: true });
    await act(async () => pending[2]!.resolve("two"));
    expect(result.current).toMatchObject({ data: "two", failed: false });
  });

  it("drops the data on sign-out, and a reply that comes after it", async () => {
    const { fetcher, pending } = controlledFetcher();
    const { result, rerender } = renderHook(({ api }) => useQuery(api, fetcher, "k"), {
      initialProps: { api: client("a") as ApiClient | null },
    });
    await act(async () => pending[0]!.resolve("account A"));
    act(() => result.current.reload());
    rerender({ api: null });
    await act(async () => pending[1]!.resolve("account A, late"));
    expect(result.current).toMatchObject({ data: undefined, loading: true, failed: false });
    rerender({ api: client("b") });
    await act(async () => pending[2]!.resolve("account B"));
    expect(result.current.data).toBe("account B");
  });
});

describe("useDebounced", () => {
  it("gives the first value at once and later ones after a quiet spell", () => {
    const { result, rerender } = renderHook(({ v }) => useDebounced(v, 250), { initialProps: { v: 1 } });
    expect(result.current).toBe(1);
    rerender({ v: 2 });
    act(() => vi.advanceTimersByTime(200));
    rerender({ v: 3 });
    act(() => vi.advanceTimersByTime(200));
    expect(result.current).toBe(1);
    act(() => vi.advanceTimersByTime(50));
    expect(result.current).toBe(3);
  });
});

describe("useApi", () => {
  function sources(token: Promise<string | null>, serverUrl: string | null): ApiSources {
    return { readToken: () => token, readServerUrl: () => serverUrl, fetchFn: vi.fn() };
  }

  it("builds a client from the token and the server URL once paired", async () => {
    const s = sources(Promise.resolve("tok"), "http://server");
    const { result, rerender } = renderHook(({ paired }) => useApi(paired, s), {
      initialProps: { paired: false },
    });
    expect(result.current).toBeNull();
    rerender({ paired: true });
    expect(result.current).toBeNull(); // until the token is read
    await act(async () => undefined);
    expect(result.current).toMatchObject({ serverUrl: "http://server", token: "tok" });
    rerender({ paired: false });
    expect(result.current).toBeNull();
  });

  it.each([
    ["no token", () => Promise.resolve(null), "http://server"],
    ["no server URL", () => Promise.resolve("tok"), null],
    ["a failed token read", () => Promise.reject(new Error("locked")), "http://server"],
  ])("stays null with %s", async (_, token, url) => {
    const s: ApiSources = { readToken: token, readServerUrl: () => url, fetchFn: vi.fn() };
    const { result } = renderHook(() => useApi(true, s));
    await act(async () => undefined);
    expect(result.current).toBeNull();
  });

  it("drops a token read that finishes after sign-out", async () => {
    let release!: (token: string) => void;
    const s = sources(new Promise((resolve) => (release = resolve)), "http://server");
    const { result, rerender } = renderHook(({ paired }) => useApi(paired, s), {
      initialProps: { paired: true },
    });
    rerender({ paired: false });
    await act(async () => release("tok"));
    expect(result.current).toBeNull();
  });
});
