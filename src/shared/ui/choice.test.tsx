// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useReducer } from "react";
import { flushSync } from "react-dom";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Segmented, checkboxProps } from ".";

// A render that lands while the click is being dispatched: the page redraws the stored
// state before React's own listener sees the click (a server answer settling then).
function redrawDuringClicks(redraw: () => void) {
  const listener = () => flushSync(redraw);
  window.addEventListener("click", listener, true);
  return () => window.removeEventListener("click", listener, true);
}

let stopRedrawing = (): void => undefined;
afterEach(() => {
  stopRedrawing();
  cleanup();
});

function Boxes({ onEnergy, onToggle }: { onEnergy(value: string): void; onToggle(next: boolean): void }) {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  stopRedrawing = redrawDuringClicks(redraw);
  return (
    <>
      <Segmented
        label="Energy"
        options={["low", "medium", "high"].map((value) => ({ value, label: value }))}
        value="medium"
        onChange={onEnergy}
      />
      <label>
        <input type="checkbox" {...checkboxProps(false, onToggle)} />
        Done
      </label>
    </>
  );
}

describe("choice boxes", () => {
  it("act on a click even when the page redraws the stored state while it is dispatched", async () => {
    const onEnergy = vi.fn();
    const onToggle = vi.fn();
    render(<Boxes onEnergy={onEnergy} onToggle={onToggle} />);
    const user = userEvent.setup();

    await user.click(screen.getByRole("radio", { name: "high" }));
    expect(onEnergy).toHaveBeenCalledWith("high");
    await user.click(screen.getByRole("checkbox", { name: "Done" }));
    expect(onToggle).toHaveBeenCalledWith(true);
    // Until the stored value changes, the boxes show it.
    const checked = (box: HTMLElement) => (box as HTMLInputElement).checked;
    expect(checked(screen.getByRole("radio", { name: "medium" }))).toBe(true);
    expect(checked(screen.getByRole("checkbox", { name: "Done" }))).toBe(false);
  });

  it("select with the arrow keys and ignore a click on the radio that is on", async () => {
    const onEnergy = vi.fn();
    render(<Boxes onEnergy={onEnergy} onToggle={vi.fn()} />);
    const user = userEvent.setup();
    await user.click(screen.getByRole("radio", { name: "medium" }));
    expect(onEnergy).not.toHaveBeenCalled();
    await user.keyboard("{ArrowRight}");
    expect(onEnergy).toHaveBeenCalledWith("high");
  });
});
