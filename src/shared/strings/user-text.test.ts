import { afterEach, describe, expect, it } from "vitest";
import { isolate, lineAround, lineText, strings, switchLocale } from ".";

afterEach(() => switchLocale("he"));

describe("a line with a written piece inside", () => {
  it.each([
    ["en", "⏱ Time’s up: ", ""],
    ["he", "⏱ הזמן נגמר: ", ""],
  ] as const)("takes the words around the piece from the page's language (%s)", (locale, before, after) => {
    switchLocale(locale);
    const line = lineAround(strings.focusEndQuestion, "Call the bank");
    expect(line).toEqual({ before, user: "Call the bank", after });
    expect(lineText(line)).toBe(strings.focusEndQuestion(isolate("Call the bank")));
  });

  it("keeps words after the piece, and a text that leaves the piece out whole", () => {
    expect(lineAround((t) => `«${t}» is done`, "Gym")).toEqual({
      before: "«",
      user: "Gym",
      after: "» is done",
    });
    expect(lineAround(() => "Nothing to show", "Gym")).toEqual({
      before: "Nothing to show",
      user: null,
      after: "",
    });
  });
});
