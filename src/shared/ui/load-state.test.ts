import { beforeAll, expect, it } from "vitest";
import { switchLocale } from "../strings";
import { loadStateText } from "./load-state";

beforeAll(() => switchLocale("en"));

it.each([
  [{ failed: true, loading: true, empty: true }, "Couldn’t load."],
  [{ failed: true, loading: false, empty: false }, "Couldn’t load."],
  [{ failed: false, loading: true, empty: true }, "Loading…"],
  [{ failed: false, loading: true, empty: false }, null],
  [{ failed: false, loading: false, empty: true }, "Nothing here"],
  [{ failed: false, loading: false, empty: false }, null],
])("%j gives %j", (flags, text) => {
  expect(loadStateText({ ...flags, emptyText: "Nothing here" })).toBe(text);
});
