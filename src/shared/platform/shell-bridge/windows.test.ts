// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type FakeShell, installFakeShell } from "../../../testing/fake-shell";
import { hideWindow, watchWindowMoves, zoomWindow } from "./windows";

let shell: FakeShell;
afterEach(() => {
  shell.uninstall();
  vi.useRealTimers();
});

/** One window on one monitor at scale `scale`, as the shell's window service keeps them. */
function windowService(
  scale: number,
  monitor: { x: number; y: number; width: number; height: number } | null,
) {
  const state = { position: { x: 0, y: 0 }, size: { width: 0, height: 0 } };
  const answer = (cmd: string, args: Record<string, unknown>) => {
    switch (cmd) {
      case "window.outer_position":
        return { ...state.position };
      case "window.outer_size":
        return { ...state.size };
      case "window.set_position":
        state.position = { x: args.x as number, y: args.y as number };
        return null;
      case "window.set_size":
        state.size = {
          width: Math.round((args.width as number) * scale),
          height: Math.round((args.height as number) * scale),
        };
        return null;
      case "window.current_monitor":
        return (
          monitor && {
            name: null,
            position: { x: monitor.x, y: monitor.y },
            size: { width: monitor.width, height: monitor.height },
            work_area: {
              position: { x: monitor.x, y: monitor.y },
              size: { width: monitor.width, height: monitor.height },
            },
            scale_factor: scale,
          }
        );
      default:
        throw new Error(`command ${cmd} not found`);
    }
  };
  return { state, answer };
}

describe("zoomWindow", () => {
  const base = { width: 340, height: 110 };
  // A 1920 × 1080 monitor right of another, at scale 2.
  const monitor = { x: 1920, y: 0, width: 1920, height: 1080 };

  function setUp(position: { x: number; y: number }, withMonitor: typeof monitor | null = monitor) {
    const service = windowService(2, withMonitor);
    service.state.position = position;
    service.state.size = { width: 680, height: 220 };
    shell = installFakeShell({ label: "widget", answer: service.answer });
    return service.state;
  }

  it("moves a window zoomed past the right edge in, and back out when zoomed back", async () => {
    const state = setUp({ x: 3000, y: 100 });
    await zoomWindow(1.5, base);
    expect(state).toEqual({ position: { x: 3840 - 1020, y: 100 }, size: { width: 1020, height: 330 } });
    await zoomWindow(1, base);
    expect(state).toEqual({ position: { x: 3000, y: 100 }, size: { width: 680, height: 220 } });
  });

  it("keeps it where the user moved it meanwhile", async () => {
    const state = setUp({ x: 3500, y: 900 });
    await zoomWindow(1.5, base);
    expect(state.position).toEqual({ x: 2820, y: 750 });
    state.position = { x: 2500, y: 400 };
    await zoomWindow(1, base);
    expect(state.position).toEqual({ x: 2500, y: 400 });
    // The move is forgotten: a later zoom back does not bring it back either.
    await zoomWindow(1, base);
    expect(state.position).toEqual({ x: 2500, y: 400 });
  });

  it.each([
    ["room enough", { x: 2000, y: 10 }, monitor],
    ["only the left and top edges crossed", { x: 1800, y: -50 }, monitor],
    ["no monitor", { x: 3500, y: 900 }, null],
  ])("leaves the position alone with %s", async (_, position, withMonitor) => {
    const state = setUp(position, withMonitor);
    await zoomWindow(1.5, base);
    expect(state).toEqual({ position, size: { width: 1020, height: 330 } });
    await zoomWindow(1, base);
    expect(state).toEqual({ position, size: { width: 680, height: 220 } });
  });
});

describe("watchWindowMoves", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    shell = installFakeShell({ label: "widget-today", answer: () => null });
  });
  const move = () =>
    shell.deliver({
      kind: "callback",
      id: shell.calls[0]!.args.callback_id as number,
      payload: { x: 1, y: 2 },
    });
  const saves = () => shell.calls.filter((c) => c.cmd === "window_state.save");

  it("saves the positions once, 1000 ms after the last move", async () => {
    watchWindowMoves();
    await vi.advanceTimersByTimeAsync(0);
    move();
    await vi.advanceTimersByTimeAsync(600);
    move();
    await vi.advanceTimersByTimeAsync(999);
    expect(saves()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(saves().map((c) => c.args)).toEqual([{ flags: 2 }]);
  });

  it("stopping keeps a save already due, and hears no later move", async () => {
    const stop = watchWindowMoves();
    await vi.advanceTimersByTimeAsync(0);
    move();
    stop();
    move();
    await vi.advanceTimersByTimeAsync(5000);
    expect(saves()).toHaveLength(1);
    expect(shell.calls.map((c) => c.cmd)).toContain("window.unlisten_moved");
  });

  it("stopped before the shell answered, it stops listening once it has", async () => {
    const stop = watchWindowMoves();
    stop();
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.calls.map((c) => c.cmd)).toEqual(["window.listen_moved", "window.unlisten_moved"]);
  });
});

describe("hideWindow", () => {
  it.each([
    [true, ["window.exists", "window.hide"]],
    [false, ["window.exists"]],
  ])("with a window there: %s", async (exists, calls) => {
    shell = installFakeShell({ answer: (cmd) => (cmd === "window.exists" ? exists : null) });
    await hideWindow("alert");
    expect(shell.calls.map((c) => c.cmd)).toEqual(calls);
    expect(shell.calls.every((c) => c.args.label === "alert")).toBe(true);
  });
});
