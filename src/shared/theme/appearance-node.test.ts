import { expect, it } from "vitest";
import { applyAppearance, defaultAppearance } from ".";

it("does nothing outside a page", () => {
  expect(() => applyAppearance(defaultAppearance)).not.toThrow();
});
