// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { useState } from "react";
import { afterEach, expect, it, vi } from "vitest";
import { installFakeShell } from "../../testing/fake-shell";
import { useShellEvent } from "./hooks";

afterEach(cleanup);

function OpenedCount() {
  const [count, setCount] = useState(0);
  useShellEvent("window:opened", () => setCount((n) => n + 1), { target: "alert" });
  return <p>{count}</p>;
}

it("listens while mounted and stops at unmount", async () => {
  const shell = installFakeShell({ label: "alert" });
  const view = render(<OpenedCount />);
  await act(async () => {});
  expect(shell.subscribed.has("window:opened")).toBe(true);

  act(() => shell.deliver({ kind: "event", event: "window:opened", payload: null, target: "alert" }));
  act(() => shell.deliver({ kind: "event", event: "window:opened", payload: null, target: "capture" }));
  expect(view.container.textContent).toBe("1");

  view.unmount();
  await vi.waitFor(() => expect(shell.subscribed.has("window:opened")).toBe(false));
  shell.uninstall();
});
