// @vitest-environment jsdom
import { cleanup, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { MemoryFact } from "../../../../shared/model";
import { strings, switchLocale } from "../../../../shared/strings";
import { renderWithActions } from "../../../../testing/main-actions";
import { MemorySection } from "./MemorySection";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const fact: MemoryFact = {
  id: "01JF0000000000000000000001",
  fact: "Takes the bus to work",
  category: "routine",
  createdAt: "2026-12-16T09:00:00Z",
};

type Load = () => Promise<{ items: MemoryFact[] }>;

const noConnection: Load = () => Promise.reject(new Error("no connection"));

function showFacts(...loads: Load[]) {
  const memoryFacts = vi.fn(noConnection);
  for (const load of loads) memoryFacts.mockImplementationOnce(load);
  const api = { memoryFacts, forgetFact: vi.fn(async () => undefined) };
  const ui = (reloadKey: number) => <MemorySection api={api as unknown as ApiClient} reloadKey={reloadKey} />;
  const view = renderWithActions(ui(0), api as never);
  const section = () => screen.getByRole("group", { name: strings.memoryTitle });
  return { section, reload: (key: number) => view.rerender(ui(key)) };
}

describe("the remembered facts", () => {
  it.each([
    ["a failed load says so, never that nothing is remembered", noConnection, "loadFailed"],
    ["an empty load says nothing is remembered yet", async () => ({ items: [] }), "memoryEmpty"],
  ] as const)("%s", async (_, load, line) => {
    const { section } = showFacts(load);
    await waitFor(() => expect(within(section()).getByRole("status").textContent).toBe(strings[line]));
    expect(within(section()).queryByRole("button", { name: /Forget/ })).toBeNull();
  });

  it("a reload that fails keeps the facts and says it failed", async () => {
    const { section, reload } = showFacts(async () => ({ items: [fact] }));
    const forget = await within(section()).findByRole("button", { name: `Forget: ${fact.fact}` });
    expect(within(section()).getByRole("status").textContent).toBe("");
    reload(1);
    await waitFor(() => expect(within(section()).getByRole("status").textContent).toBe(strings.loadFailed));
    expect(forget.isConnected).toBe(true);
  });
});
