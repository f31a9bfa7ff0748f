// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useLock } from "./use-lock";

/** A task the test finishes. */
function held<T>() {
  let settle!: { resolve(value: T): void; reject(err: Error): void };
  const promise = new Promise<T>((resolve, reject) => {
    settle = { resolve, reject };
  });
  return { task: () => promise, ...settle };
}

describe("useLock", () => {
  it("drops a call while one runs, in the same moment too, and is busy until it ends", async () => {
    const { result } = renderHook(() => useLock());
    const first = held<string>();
    let calls = 0;
    const second = () => {
      calls++;
      return Promise.resolve("second");
    };
    let one!: Promise<string | undefined>;
    let two!: Promise<string | undefined>;
    act(() => {
      one = result.current.run(first.task);
      // Before any render: the state still says idle, the guard does not.
      two = result.current.run(second);
    });
    expect(result.current.busy).toBe(true);
    await expect(two).resolves.toBeUndefined();
    expect(calls).toBe(0);
    await act(async () => first.resolve("first"));
    await expect(one).resolves.toBe("first");
    expect(result.current.busy).toBe(false);
    await act(async () => expect(await result.current.run(second)).toBe("second"));
    expect(calls).toBe(1);
  });

  it("a task that fails passes its failure on and frees the lock", async () => {
    const { result } = renderHook(() => useLock());
    const failing = held<void>();
    let run!: Promise<unknown>;
    act(() => {
      run = result.current.run(failing.task);
    });
    await act(async () => {
      failing.reject(new Error("refused"));
      await expect(run).rejects.toThrow("refused");
    });
    expect(result.current.busy).toBe(false);
    await act(async () => expect(await result.current.run(async () => 7)).toBe(7));
  });

  it("keeps one run function across renders", () => {
    const { result, rerender } = renderHook(() => useLock());
    const before = result.current.run;
    rerender();
    expect(result.current.run).toBe(before);
  });
});
