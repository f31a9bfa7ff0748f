import { describe, expect, it } from "vitest";
import { isDirty, notePatch, showsNoMatch } from "./note-edit";
import { note } from "../../../../testing/notes";

describe("notePatch", () => {
  it.each([
    ["a blank body sends nothing", "Title", "  \n\t ", null],
    ["an empty body sends nothing", "Title", "", null],
    [
      "the body goes untrimmed with the trimmed title",
      "  Shopping ",
      " milk\n",
      { body: " milk\n", title: "Shopping" },
    ],
    ["an emptied title sends only the body", "   ", "milk", { body: "milk" }],
    ["a Hebrew title and body", " קניות ", "חלב", { body: "חלב", title: "קניות" }],
  ])("%s", (_case, title, body, expected) => {
    expect(notePatch(title, body)).toEqual(expected);
  });
});

describe("isDirty", () => {
  const n = note(1, { title: null, body: "milk" });
  it.each([
    [{ editing: true, title: "", body: "milk" }, false],
    [{ editing: true, title: "x", body: "milk" }, true],
    [{ editing: true, title: "", body: "milk!" }, true],
  ])("%o → %s", (draft, dirty) => expect(isDirty(n, draft)).toBe(dirty));
});

describe("showsNoMatch", () => {
  it.each([
    ["nothing loaded", [], [], false],
    ["loaded, none shown (all archived or filtered away)", [note(1, { archived: true })], [], true],
    ["loaded and shown", [note(1)], [note(1)], false],
  ])("%s", (_case, loaded, shown, expected) => {
    expect(showsNoMatch(loaded, shown)).toBe(expected);
  });
});
