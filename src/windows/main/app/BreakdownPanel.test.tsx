// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../shared/api";
import type { BreakdownProposal } from "../../../shared/model";
import { switchLocale } from "../../../shared/strings";
import { ActionProvider } from "../context";
import { BreakdownPanel } from "./BreakdownPanel";
import { proposalFailureText, stepEstimate } from "./breakdown";

beforeAll(() => switchLocale("en"));
afterEach(cleanup);

const proposal: BreakdownProposal = {
  proposalId: "P1",
  taskId: "T1",
  title: "Pack",
  steps: [
    { title: "Find the suitcase", estimateMin: 5 },
    { title: "Lay out the clothes", estimateMin: null },
  ],
};

function fakeServer(answer: () => Promise<BreakdownProposal> = async () => proposal) {
  return {
    breakdownProposal: vi.fn((_taskId: string) => answer()),
    decideBreakdown: vi.fn(async (_id: string, accept: boolean) => ({ accepted: accept, result: null })),
  };
}

function show(api: ReturnType<typeof fakeServer>, taskId = "T1") {
  const onClose = vi.fn();
  const panel = (id: string) => (
    <ActionProvider api={api as unknown as ApiClient} snoozeShortMin={15} onChanged={() => undefined}>
      <BreakdownPanel
        api={api as unknown as ApiClient}
        request={{ taskId: id, title: "Pack" }}
        onClose={onClose}
      />
    </ActionProvider>
  );
  const view = render(panel(taskId));
  return { onClose, rerender: (id: string) => view.rerender(panel(id)) };
}

const bar = () => document.querySelector(".undo-bar")?.textContent ?? null;
const buttons = () => screen.getAllByRole("button").map((b) => b.textContent);

describe("the texts", () => {
  it.each([
    [new ApiError(409, "conflict", "has steps"), "This task already has steps."],
    [new ApiError(503, "busy", "busy"), "I couldn’t break it down right now. Try again in a few minutes."],
    [new NetworkError("time-out"), "I couldn’t break it down right now. Try again in a few minutes."],
  ])("%s reads %j", (err, text) => {
    expect(proposalFailureText(err)).toBe(text);
  });

  it.each([
    [{ title: "Find the suitcase", estimateMin: 5 }, "5 min"],
    [{ title: "Lay out the clothes", estimateMin: null }, null],
  ])("%j shows the estimate %j", (step, text) => {
    expect(stepEstimate(step)).toBe(text);
  });
});

describe("the break-down panel", () => {
  it("asks for the task's proposal, lists the steps, and accepting takes them and closes", async () => {
    const user = userEvent.setup();
    const api = fakeServer();
    const { onClose } = show(api);
    expect(screen.getByRole("heading", { name: "Break \u2068Pack\u2069 down like this?" })).toBeTruthy();
    expect(screen.getByText("Breaking it down…")).toBeTruthy();
    expect(buttons()).toEqual(["Cancel"]);
    const steps = await screen.findAllByRole("listitem");
    expect(steps.map((li) => li.textContent)).toEqual(["Find the suitcase · 5 min", "Lay out the clothes"]);
    expect(api.breakdownProposal).toHaveBeenCalledWith("T1");
    await user.click(screen.getByRole("button", { name: "✅ Break it down" }));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(api.decideBreakdown).toHaveBeenCalledWith("P1", true);
  });

  it.each<[string, { accepted: boolean; result: null } | Error]>([
    ["the server did not accept", { accepted: false, result: null }],
    ["the accept failed", new Error("offline")],
  ])("%s: the failure notice, and the panel stays", async (_name, answer) => {
    const user = userEvent.setup();
    const api = fakeServer();
    api.decideBreakdown.mockImplementation(async () => {
      if (answer instanceof Error) throw answer;
      return answer;
    });
    const { onClose } = show(api);
    await user.click(await screen.findByRole("button", { name: "✅ Break it down" }));
    await waitFor(() => expect(bar()).toBe("That didn’t work"));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "✅ Break it down" })).toBeTruthy();
  });

  it("No closes at once and tells the server, whose failure is ignored", async () => {
    const user = userEvent.setup();
    const api = fakeServer();
    api.decideBreakdown.mockRejectedValue(new Error("offline"));
    const { onClose } = show(api);
    await user.click(await screen.findByRole("button", { name: "No" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(api.decideBreakdown).toHaveBeenCalledWith("P1", false);
  });

  it("a task with steps already: that text and the single button Cancel, which tells the server nothing", async () => {
    const user = userEvent.setup();
    const api = fakeServer(() => Promise.reject(new ApiError(409, "conflict", "has steps")));
    const { onClose } = show(api);
    expect(await screen.findByText("This task already has steps.")).toBeTruthy();
    expect(buttons()).toEqual(["Cancel"]);
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(api.decideBreakdown).not.toHaveBeenCalled();
  });

  it("an answer for a task no longer asked about is dropped", async () => {
    let first: (p: BreakdownProposal) => void = () => undefined;
    const api = fakeServer();
    api.breakdownProposal.mockImplementationOnce(() => new Promise((resolve) => (first = resolve)));
    const { rerender } = show(api, "T1");
    rerender("T2");
    await screen.findByText("Find the suitcase");
    await act(async () => first({ ...proposal, steps: [{ title: "Stale step", estimateMin: null }] }));
    expect(screen.queryByText("Stale step")).toBeNull();
    expect(api.breakdownProposal.mock.calls.map(([id]) => id)).toEqual(["T1", "T2"]);
  });
});
