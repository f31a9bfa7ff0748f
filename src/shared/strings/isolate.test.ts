import { describe, expect, it } from "vitest";
import { isolate } from "./isolate";

describe("isolate", () => {
  it.each([
    ["plain text", "Taxes", "\u2068Taxes\u2069"],
    ["an override and its end", "\u202Eexe.txt\u202C invoice", "\u2068exe.txt invoice\u2069"],
    [
      "every embedding, override and isolate",
      "a\u202Ab\u202Bc\u202Cd\u202De\u202Ef\u2066g\u2067h\u2068i\u2069j",
      "\u2068abcdefghij\u2069",
    ],
    ["a stray isolate end that would close the isolation early", "x\u2069\u202Ey", "\u2068xy\u2069"],
    ["other formatting marks stay", "a\u200Fb\u200Ec", "\u2068a\u200Fb\u200Ec\u2069"],
  ])("%s", (_, text, shown) => {
    expect(isolate(text)).toBe(shown);
  });

  it("isolating twice is isolating once", () => {
    expect(isolate(isolate("\u202Eabc"))).toBe(isolate("\u202Eabc"));
  });
});
