import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HeartbeatLoop } from "./heartbeat";

const clock = { now: () => new Date() };

beforeEach(() => vi.useFakeTimers({ now: Date.parse("2024-05-01T10:00:00.000Z") }));
afterEach(() => vi.useRealTimers());

function loop(idle: () => Promise<number | null>, send = vi.fn(async (_lastInputAt?: string) => undefined)) {
  return { beats: new HeartbeatLoop({ clock, idleSeconds: idle, send }), send };
}

describe("beat", () => {
  it.each<[string, number | null, unknown[][]]>([
    ["idle 0: last input now", 0, [["2024-05-01T10:00:00.000Z"]]],
    ["idle exactly 300 s is reported", 300, [["2024-05-01T09:55:00.000Z"]]],
    ["idle 301 s: nothing is sent", 301, []],
    ["idle unknown: sent without a time", null, [[]]],
  ])("%s", async (_, idle, calls) => {
    const { beats, send } = loop(async () => idle);
    await beats.beat();
    expect(send.mock.calls).toEqual(calls);
  });

  it.each([
    ["the idle query", loop(async () => Promise.reject(new Error("no X11"))).beats],
    [
      "the request",
      loop(
        async () => 0,
        vi.fn(async () => Promise.reject(new Error("HTTP 500"))),
      ).beats,
    ],
  ])("a failure of %s is swallowed", async (_, beats) => {
    await expect(beats.beat()).resolves.toBeUndefined();
  });
});

describe("the timer", () => {
  it("sends nothing at start, then beats every 60000 ms until stopped", async () => {
    const { beats, send } = loop(async () => 0);
    beats.start();
    beats.start();
    expect(send).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(60_000 * 3);
    expect(send).toHaveBeenCalledTimes(3);
    beats.stop();
    await vi.advanceTimersByTimeAsync(60_000 * 3);
    expect(send).toHaveBeenCalledTimes(3);
  });
});
