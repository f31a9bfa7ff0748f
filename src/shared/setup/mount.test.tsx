// @vitest-environment jsdom
import { act, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { strings } from "../strings";
import { mountPage } from "./mount";

afterEach(() => document.body.replaceChildren());

function Broken(): never {
  throw new Error("the page broke");
}

it("a page that throws while rendering shows the message and logs the error, once", async () => {
  const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
  const root = document.createElement("div");
  root.id = "root";
  document.body.append(root);
  await act(async () => mountPage(<Broken />));
  expect(screen.getByRole("alert").textContent).toContain(strings.renderFailed);
  expect(screen.getByRole("button", { name: strings.reloadView })).toBeTruthy();
  const ours = logged.mock.calls.filter(([text]) => String(text).startsWith("korvane:"));
  expect(ours).toHaveLength(1);
  logged.mockRestore();
});
