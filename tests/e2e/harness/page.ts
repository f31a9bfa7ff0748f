// Acting on the current page the way a user does, by the names people read:
// a field by its label, a button by its text or accessible name.
import type { DrivenProgram } from "../../support/driven-program";
import { eventually } from "../../support/wait";

// Sets the value through the element's own setter, so that React sees the input.
const fillScript = `
const [name, value] = arguments;
const label = [...document.querySelectorAll("label")].find((l) => l.textContent.trim() === name);
const field = label && (label.control ?? document.getElementById(label.htmlFor));
if (!field) return false;
Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value").set.call(field, value);
field.dispatchEvent(new Event("input", { bubbles: true }));
return true;`;

// A button's name: its aria-label, else its text without what is hidden from assistive technology.
const clickScript = `
const [name] = arguments;
const shown = (node) =>
  node.nodeType === Node.TEXT_NODE
    ? node.textContent
    : node.getAttribute?.("aria-hidden") === "true"
      ? ""
      : [...node.childNodes].map(shown).join("");
const button = [...document.querySelectorAll("button")].find(
  (b) => !b.disabled && (b.getAttribute("aria-label") ?? shown(b).trim()) === name,
);
button?.click();
return !!button;`;

/** Types `value` into the field labelled `name` (waits for the field). */
export async function fillField(app: DrivenProgram, name: string, value: string): Promise<void> {
  await eventually(`a field labelled ${name}`, () => app.execute<boolean>(fillScript, name, value));
}

/** Clicks the enabled button named `name` (waits for it). */
export async function clickButton(app: DrivenProgram, name: string): Promise<void> {
  await eventually(`a button named ${name}`, () => app.execute<boolean>(clickScript, name));
}

// The undo bar's content is drawn anew for every change, so a mark on what shows now tells a
// bar left from an earlier change from the bar of the next one.
const markUndoScript = `
for (const content of document.querySelectorAll(".undo-bar-content")) content.dataset.seen = "1";
return true;`;

const pressNewUndoScript = `
const button = document.querySelector(".undo-bar-content:not([data-seen]) button");
if (!button || button.disabled) return false;
button.click();
return true;`;

/**
 * Runs `change`, then presses Undo in the bar of that change: a bar still shown from an earlier
 * one is never pressed, although the stand-in may store the change before the page hears of it.
 */
export async function undoOf(app: DrivenProgram, change: () => Promise<unknown>): Promise<void> {
  await app.execute<boolean>(markUndoScript);
  await change();
  await eventually("the change's own Undo", () => app.execute<boolean>(pressNewUndoScript));
}

/** Clicks the enabled button named `name` when there is one; tells whether there was. */
export function clickButtonIfShown(app: DrivenProgram, name: string): Promise<boolean> {
  return app.execute<boolean>(clickScript, name);
}

/** Which of its states the focus view shows, by the class of its card; null without the view. */
export function focusViewCard(app: DrivenProgram): Promise<string | null> {
  return app.execute<string | null>(`
    const view = document.querySelector(".focus-view");
    if (!view) return null;
    for (const kind of ["break", "running", "closeout", "paused", "before"])
      if (view.querySelector(".focus-" + kind)) return kind;
    return "none";`);
}

/** The text of the first element matching `selector`, or null. */
export function textOf(app: DrivenProgram, selector: string): Promise<string | null> {
  return app.execute<string | null>(
    "return document.querySelector(arguments[0])?.textContent ?? null;",
    selector,
  );
}

/** Opens a note of the notes view by its row's title (waits for the row). */
export async function openNote(app: DrivenProgram, title: string): Promise<void> {
  await eventually(`the note ${title}`, () =>
    app.execute<boolean>(
      `const row = [...document.querySelectorAll(".notes-view .clickable")].find(
        (b) => b.querySelector(".note-title")?.textContent === arguments[0]);
      row?.click();
      return !!row;`,
      title,
    ),
  );
}
