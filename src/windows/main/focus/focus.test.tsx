// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect, useRef, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { nextRegionEntry } from "./regions";
import { useFocusKeeper } from "./use-focus-keeper";
import { useModalFocus } from "./use-modal-focus";

afterEach(cleanup);

interface Item {
  id: string;
  locked?: boolean;
}

// What a change running outside does to the rows: lock one, or take it away.
let outside!: { lock(id: string, locked: boolean): void; remove(id: string): void };

/** A row's picker: its choice locks the button until the row goes (as a snooze does). */
function Snooze() {
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const first = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (open) first.current?.focus();
  }, [open]);
  if (open) {
    return (
      <fieldset aria-label="Snooze" data-focus-scope="">
        <button
          ref={first}
          type="button"
          onClick={() => {
            setOpen(false);
            setBusy(true);
          }}
        >
          1 hour
        </button>
      </fieldset>
    );
  }
  return (
    <button type="button" aria-label="Snooze" disabled={busy} onClick={() => setOpen(true)}>
      ⏰
    </button>
  );
}

/** A view with a heading, a list of rows (title, Done and Snooze each) and a panel opened from a row. */
function View({ initial }: { initial: Item[] }) {
  const view = useRef<HTMLElement>(null);
  useFocusKeeper(view);
  const [items, setItems] = useState(initial);
  const [panel, setPanel] = useState<string | null>(null);
  outside = {
    lock: (id, locked) => setItems((all) => all.map((item) => (item.id === id ? { ...item, locked } : item))),
    remove: (id) => setItems((all) => all.filter((item) => item.id !== id)),
  };
  return (
    <main ref={view}>
      <h1>Tasks</h1>
      <ul data-focus-rows="">
        {items.map((item) => (
          <li key={item.id} data-focus-row="">
            <button type="button" onClick={() => setPanel(item.id)}>
              {item.id}
            </button>
            <button
              type="button"
              aria-label="Done"
              disabled={item.locked}
              onClick={() => setItems((all) => all.filter((other) => other !== item))}
            >
              ✓
            </button>
            <Snooze />
          </li>
        ))}
      </ul>
      {panel ? (
        <aside data-focus-scope="">
          <h2 tabIndex={-1} data-focus-entry="">
            Details of {panel}
          </h2>
          <button type="button" onClick={() => setPanel(null)}>
            Close
          </button>
          {items.some((item) => item.id === panel) ? (
            <button type="button" onClick={() => outside.remove(panel)}>
              Drop {panel}
            </button>
          ) : null}
        </aside>
      ) : null}
    </main>
  );
}

const items = (...ids: string[]) => ids.map((id) => ({ id }));
const done = (row: number) => screen.getAllByRole("button", { name: "Done" })[row] as HTMLElement;
const focused = () => document.activeElement;

describe("the focus rule", () => {
  it("a row that goes takes the focus to the same control of the next row, or of the last one", async () => {
    const user = userEvent.setup();
    render(<View initial={items("a", "b", "c")} />);
    done(1).focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(focused()).toBe(done(1)));
    expect(done(1).closest("li")?.textContent).toContain("c");
    await user.keyboard("{Enter}");
    await waitFor(() => expect(focused()).toBe(done(0)));
    await user.keyboard("{Enter}");
    // The list is empty: the view's heading, which takes the focus for it.
    await waitFor(() => expect(focused()).toBe(screen.getByRole("heading", { name: "Tasks" })));
  });

  it("a button locked while its change runs gets the focus back, or passes it on when its row goes", async () => {
    render(<View initial={items("a", "b")} />);
    // A browser takes the focus from a button that is disabled.
    const lockFocused = () => {
      done(0).focus();
      act(() => {
        done(0).blur();
        outside.lock("a", true);
      });
    };
    lockFocused();
    await waitFor(() => expect(done(0)).toHaveProperty("disabled", true));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(focused()).toBe(document.body);
    act(() => outside.lock("a", false));
    await waitFor(() => expect(focused()).toBe(done(0)));

    lockFocused();
    await new Promise((resolve) => setTimeout(resolve, 10));
    act(() => outside.remove("a"));
    await waitFor(() => expect(focused()).toBe(done(0)));
    expect(done(0).closest("li")?.textContent).toContain("b");
  });

  it("a picker's choice that takes its row away takes the focus to the next row's same control", async () => {
    const user = userEvent.setup();
    render(<View initial={items("a", "b")} />);
    const snooze = (row: number) => screen.getAllByRole("button", { name: "Snooze" })[row] as HTMLElement;
    snooze(0).focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(focused()).toBe(screen.getByRole("button", { name: "1 hour" })));
    await user.keyboard("{Enter}");
    // The picker's button is back but locked; the title and Done of the row could take the focus.
    await waitFor(() => expect(snooze(0)).toHaveProperty("disabled", true));
    act(() => outside.remove("a"));
    await waitFor(() => expect(focused()).toBe(snooze(0)));
    expect(snooze(0).closest("li")?.textContent).toContain("b");
  });

  it("a panel that closes gives the focus back to what opened it; if that went too, to its row's place", async () => {
    const user = userEvent.setup();
    render(<View initial={items("a", "b", "c")} />);
    const opener = screen.getByRole("button", { name: "b" });
    opener.focus();
    await user.keyboard("{Enter}");
    screen.getByRole("heading", { name: "Details of b" }).focus();
    await user.click(screen.getByRole("button", { name: "Close" }));
    await waitFor(() => expect(focused()).toBe(opener));

    await user.keyboard("{Enter}");
    screen.getByRole("button", { name: "Drop b" }).focus();
    await user.keyboard("{Enter}");
    // The row of b went: the panel's entry stays while the panel does.
    await waitFor(() => expect(focused()).toBe(screen.getByRole("heading", { name: "Details of b" })));
    await user.click(screen.getByRole("button", { name: "Close" }));
    await waitFor(() => expect(focused()).toBe(screen.getByRole("button", { name: "c" })));
  });

  it("a click on nothing leaves the focus where the user put it", async () => {
    const user = userEvent.setup();
    render(<View initial={items("a", "b")} />);
    await user.click(screen.getByRole("button", { name: "a" }));
    act(() => (document.activeElement as HTMLElement).blur());
    await user.click(screen.getByRole("heading", { name: "Tasks" }));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(focused()).toBe(document.body);
  });
});

function Dialog({ onClose }: { onClose(): void }) {
  const dialog = useRef<HTMLDivElement>(null);
  useModalFocus(dialog, onClose);
  return (
    <div ref={dialog} role="dialog" aria-modal="true" aria-label="Palette" data-focus-scope="">
      <input aria-label="Command" />
      <button type="button">Run</button>
    </div>
  );
}

function Window() {
  const view = useRef<HTMLElement>(null);
  useFocusKeeper(view);
  const [open, setOpen] = useState(false);
  return (
    <>
      <nav data-focus-region="" inert={open}>
        <button type="button">Home</button>
        <button type="button" aria-current="page">
          Tasks
        </button>
      </nav>
      <header data-focus-region="" inert={open}>
        <button type="button" onClick={() => setOpen(true)}>
          Open the palette
        </button>
      </header>
      <main ref={view} data-focus-region="" inert={open}>
        <h1>Tasks</h1>
        <button type="button">First of the view</button>
      </main>
      {open ? <Dialog onClose={() => setOpen(false)} /> : null}
    </>
  );
}

describe("a modal dialog", () => {
  it("keeps Tab inside, closes on Escape and gives the focus back to its opener", async () => {
    const user = userEvent.setup();
    render(<Window />);
    const opener = screen.getByRole("button", { name: "Open the palette" });
    await user.click(opener);
    screen.getByRole("textbox", { name: "Command" }).focus();
    await user.tab();
    expect(focused()).toBe(screen.getByRole("button", { name: "Run" }));
    await user.tab();
    expect(focused()).toBe(screen.getByRole("textbox", { name: "Command" }));
    await user.tab({ shift: true });
    expect(focused()).toBe(screen.getByRole("button", { name: "Run" }));
    // Shift+Tab as WebKitGTK may give it: a key it cannot name, at the Tab key's place.
    screen.getByRole("textbox", { name: "Command" }).focus();
    fireEvent.keyDown(document.activeElement as HTMLElement, {
      key: "Unidentified",
      code: "Tab",
      shiftKey: true,
    });
    expect(focused()).toBe(screen.getByRole("button", { name: "Run" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(focused()).toBe(opener));
  });
});

describe("the window's regions", () => {
  it("F6 goes to the next region's entry and round; Shift+F6 back", () => {
    render(<Window />);
    const nav = screen.getByRole("button", { name: "Tasks" });
    const top = screen.getByRole("button", { name: "Open the palette" });
    const heading = screen.getByRole("heading", { name: "Tasks" });
    expect(nextRegionEntry(document, document.body, false)).toBe(nav);
    expect(nextRegionEntry(document, nav, false)).toBe(top);
    expect(nextRegionEntry(document, top, false)).toBe(heading);
    expect(nextRegionEntry(document, screen.getByRole("button", { name: "First of the view" }), false)).toBe(
      nav,
    );
    expect(nextRegionEntry(document, nav, true)).toBe(heading);
  });
});
