import { describe, expect, it } from "vitest";
import { estimateCommit, textCommit, timeCommit } from "./fields";

describe("panel text fields", () => {
  it.each([
    ["unchanged title", "Call the bank", "Call the bank", "refuse", { kind: "keep" }],
    [
      "white space around an unchanged title",
      "  Call the bank \n",
      "Call the bank",
      "refuse",
      { kind: "keep" },
    ],
    [
      "a changed title, trimmed",
      " Call the bank today ",
      "Call the bank",
      "refuse",
      { kind: "send", value: "Call the bank today" },
    ],
    ["an emptied title", "   ", "Call the bank", "refuse", { kind: "revert" }],
    ["emptied notes", "", "Bring the card", "null", { kind: "send", value: null }],
    ["blank notes that were already empty", "  ", null, "null", { kind: "keep" }],
    [
      "notes written for the first time",
      "Bring the card",
      null,
      "null",
      { kind: "send", value: "Bring the card" },
    ],
    [
      "notes keep their inner lines",
      " line 1\nline 2 ",
      "line 1",
      "null",
      { kind: "send", value: "line 1\nline 2" },
    ],
  ] as const)("%s", (_case, text, stored, empty, expected) => {
    expect(textCommit(text, stored, empty)).toEqual(expected);
  });
});

describe("panel time fields", () => {
  const at = "2026-12-16T09:30";
  it.each([
    ["untouched", at, at, { kind: "keep" }],
    ["untouched and empty", "", "", { kind: "keep" }],
    ["cleared", "", at, { kind: "send", value: null }],
    ["changed", "2026-12-17T08:00", at, { kind: "send", value: new Date(2026, 11, 17, 8, 0).toISOString() }],
    [
      "set where there was none",
      at,
      "",
      { kind: "send", value: new Date(2026, 11, 16, 9, 30).toISOString() },
    ],
    ["unreadable", "tomorrow", at, { kind: "revert" }],
  ] as const)("%s", (_case, text, stored, expected) => {
    expect(timeCommit(text, stored)).toEqual(expected);
  });
});

describe("the estimate field", () => {
  it.each([
    ["unchanged", "25", 25, false, { kind: "keep" }],
    ["unchanged with blanks", " 25 ", 25, false, { kind: "keep" }],
    ["a new estimate", "30", 25, false, { kind: "send", value: 30 }],
    ["the lowest", "1", null, false, { kind: "send", value: 1 }],
    ["the highest", "600", 25, false, { kind: "send", value: 600 }],
    ["0", "0", 25, false, { kind: "revert" }],
    ["601", "601", 25, false, { kind: "revert" }],
    ["2.5", "2.5", 25, false, { kind: "revert" }],
    ["negative", "-5", 25, false, { kind: "revert" }],
    ["letters as typed", "abc", 25, false, { kind: "revert" }],
    ["letters as the number input reports them", "", 25, true, { kind: "revert" }],
    ["cleared", "", 25, false, { kind: "send", value: null }],
    ["cleared when there was none", "", null, false, { kind: "keep" }],
  ] as const)("%s", (_case, text, stored, unreadable, expected) => {
    expect(estimateCommit(text, stored, unreadable)).toEqual(expected);
  });
});
