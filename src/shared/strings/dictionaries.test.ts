import { describe, expect, it } from "vitest";
import { en } from "./en";
import { he } from "./he";

type Kind = "text" | "function" | "list" | `record(${string})` | "other";

function kindOf(value: unknown): Kind {
  if (typeof value === "string") return "text";
  if (typeof value === "function") return "function";
  if (Array.isArray(value)) return "list";
  if (typeof value === "object" && value !== null) return `record(${Object.keys(value).join(",")})`;
  return "other";
}

function kinds(dictionary: object): [string, Kind][] {
  return Object.entries(dictionary).map(([key, value]) => [key, kindOf(value)]);
}

describe("the two dictionaries", () => {
  it("have the same keys, in the same order, with members of the same kinds", () => {
    expect(kinds(he)).toEqual(kinds(en));
  });

  it("hold lists of the same length and functions of the same parameters", () => {
    for (const [key, value] of Object.entries(en)) {
      const other = (he as unknown as Record<string, unknown>)[key];
      if (Array.isArray(value)) expect([key, (other as unknown[]).length]).toEqual([key, value.length]);
      if (typeof value === "function")
        expect([key, (other as () => unknown).length]).toEqual([key, value.length]);
    }
  });

  it("name their own locale and writing direction", () => {
    expect([en.locale, en.dir, he.locale, he.dir]).toEqual(["en", "ltr", "he", "rtl"]);
  });

  it("have no empty text and no text that leaked a missing value", () => {
    for (const dictionary of [en, he]) {
      const texts = Object.values(dictionary).flatMap((value) =>
        typeof value === "string" ? [value] : typeof value === "object" ? Object.values(value as object) : [],
      );
      for (const text of texts) {
        expect(text).toEqual(expect.any(String));
        expect(text.trim()).not.toBe("");
        expect(text).not.toMatch(/undefined|null|NaN/);
      }
    }
  });
});
