import { describe, expect, it, vi } from "vitest";
import { ApiError, type ApiClient, NetworkError } from "../../../../shared/api";
import type { CaptureOutcome } from "../../../../shared/hub-rpc";
import type { CaptureResult } from "../../../../shared/model";
import { type DumpOutcome, sendDump } from "./send";

const madeTasks: CaptureResult = {
  captureId: "C1",
  status: "processed",
  created: [
    { type: "task", id: "T1", title: "Someday" },
    { type: "task", id: "T2", title: "Call" },
  ],
  reply: "Sorted",
  groupId: "G1",
};
const madeNote: CaptureResult = { ...madeTasks, created: [{ type: "note", id: "N1", title: "Idea" }] };

type Step<T> = T | Error;
const answer = <T>(step: Step<T>) => (step instanceof Error ? Promise.reject(step) : Promise.resolve(step));

function setUp(capture: Step<CaptureResult>, inbox: Step<{ id: string }[]>, hubAnswer: Step<CaptureOutcome>) {
  const api = {
    capture: vi.fn((_text: string, _key: string) => answer(capture)),
    allTasks: vi.fn((_status: string) => answer(inbox)),
  };
  const hub = { capture: vi.fn((_text: string, _key?: string) => answer(hubAnswer)) };
  return { api, hub, send: () => sendDump(api as unknown as ApiClient, hub, "buy milk\ncall mum", "key-1") };
}

const queued: CaptureOutcome = { status: "queued" };
const sent: CaptureOutcome = { status: "sent", reply: "Noted" };
const sentReply: DumpOutcome = { kind: "sent", reply: "Noted" };
const hubGone = new Error("hub gone");

describe("sending a dump", () => {
  it("a sorted dump with tasks asks for the inbox and shows the review; the hub is not asked", async () => {
    const { api, hub, send } = setUp(madeTasks, [{ id: "T1" }], queued);
    const outcome = await send();
    expect(api.capture).toHaveBeenCalledWith("buy milk\ncall mum", "key-1");
    expect(api.allTasks).toHaveBeenCalledWith("inbox");
    expect(hub.capture).not.toHaveBeenCalled();
    expect(outcome.kind === "review" && outcome.review.items.map((i) => i.category)).toEqual([
      "later",
      "task",
    ]);
  });

  it("a dump without tasks does not ask for the inbox", async () => {
    const { api, send } = setUp(madeNote, new Error("not asked"), queued);
    expect((await send()).kind).toBe("review");
    expect(api.allTasks).not.toHaveBeenCalled();
  });

  it.each<[string, Step<CaptureResult>, Step<{ id: string }[]>, Step<CaptureOutcome>, DumpOutcome]>([
    ["the server unreachable, the hub queues", new NetworkError("down"), [], queued, { kind: "queued" }],
    ["the server busy, the hub gets it through", new ApiError(503, "busy", "busy"), [], sent, sentReply],
    ["the inbox listing failed after the capture", madeTasks, new NetworkError("down"), sent, sentReply],
    ["the token refused, the hub queues", new ApiError(401, "auth", "no"), [], queued, { kind: "queued" }],
    ["neither took it", new NetworkError("down"), [], hubGone, { kind: "failed", error: hubGone }],
  ])("%s: the hub gets the text under the same key", async (_name, capture, inbox, hubAnswer, expected) => {
    const { hub, send } = setUp(capture, inbox, hubAnswer);
    expect(await send()).toEqual(expected);
    expect(hub.capture).toHaveBeenCalledWith("buy milk\ncall mum", "key-1");
  });

  it.each([400, 413, 422])(
    "a dump the server refuses with %i stays with the user; the hub is not asked",
    async (status) => {
      const refusal = new ApiError(status, "validation", "too long");
      const { hub, send } = setUp(refusal, [], queued);
      expect(await send()).toEqual({ kind: "failed", error: refusal });
      expect(hub.capture).not.toHaveBeenCalled();
    },
  );
});
