// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { RpcError } from "../../../shared/hub-rpc";
import { deferred } from "../../../testing/hub-rpc";
import { switchLocale } from "../../../shared/strings";
import { useFrameActions } from "./actions";
import { WidgetFrame } from "./WidgetFrame";
import { liveText } from "../../../testing/live-text";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));
afterEach(cleanup);

const failed = "That didn’t work";

function Runs({ action }: { action: () => Promise<unknown> }) {
  const actions = useFrameActions();
  return (
    <button type="button" disabled={actions.busy} onClick={() => void actions.run(action)}>
      Go
    </button>
  );
}

function setup(
  action: () => Promise<unknown> = async () => undefined,
  openMain = vi.fn(async () => undefined),
) {
  const startDragging = vi.fn(async () => undefined);
  const view = render(
    <WidgetFrame kind="today" size="compact" openMain={openMain} startDragging={startDragging}>
      <p>Body text</p>
      <Runs action={action} />
    </WidgetFrame>,
  );
  return { openMain, startDragging, view };
}

describe("the header", () => {
  it("opens the widget's view, or the settings", async () => {
    const { openMain } = setup();
    const title = screen.getByRole("button", { name: "Today" });
    expect(title.title).toBe("Open in the app");
    await userEvent.click(title);
    await userEvent.click(screen.getByRole("button", { name: "Widget settings" }));
    expect(openMain.mock.calls).toEqual([[{ view: "today" }], [{ view: "settings" }]]);
  });

  it("a failure to open the app shows the failure text", async () => {
    setup(
      undefined,
      vi.fn(async () => Promise.reject(new RpcError("network"))),
    );
    await userEvent.click(screen.getByRole("button", { name: "Today" }));
    expect(await liveText("alert")).toBe(failed);
  });
});

describe("actions", () => {
  it("lock while they run: a second press sends nothing", async () => {
    const reply = deferred<void>();
    const action = vi.fn(() => reply.promise);
    setup(action);
    const go = screen.getByRole("button", { name: "Go" });
    await userEvent.click(go);
    act(() => go.click());
    expect(action).toHaveBeenCalledTimes(1);
    await act(async () => reply.resolve());
    expect((go as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ["no connection", new RpcError("network"), "Not saved: there was no connection to the server"],
    ["a refusal", new RpcError("unauthorized"), "Not saved: the server refused this change"],
    ["another failure", new RpcError("error"), failed],
  ])("a failure says why it was not saved (%s)", async (_, err, text) => {
    setup(async () => Promise.reject(err));
    await userEvent.click(screen.getByRole("button", { name: "Go" }));
    expect(screen.getByRole("alert").textContent).toBe(text);
  });

  it("a failure shows until the next action", async () => {
    let fail = true;
    setup(async () => (fail ? Promise.reject(new Error("down")) : undefined));
    await userEvent.click(screen.getByRole("button", { name: "Go" }));
    expect(screen.getByRole("alert").textContent).toBe(failed);
    fail = false;
    await userEvent.click(screen.getByRole("button", { name: "Go" }));
    expect(screen.getByRole("alert").textContent).toBe("");
  });
});

it("the box carries its kind and size and is a drag region outside its controls", () => {
  const { view, startDragging } = setup();
  const box = view.container.querySelector("section") as HTMLElement;
  expect(box.className).toBe("wframe wframe-today size-compact");
  act(() => {
    screen.getByText("Body text").dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0 }));
  });
  act(() => {
    screen.getByRole("button", { name: "Go" }).dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    box.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 2 }));
  });
  expect(startDragging).toHaveBeenCalledTimes(1);
});
