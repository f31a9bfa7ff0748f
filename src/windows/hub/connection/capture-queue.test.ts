import { describe, expect, it, vi } from "vitest";
import { ApiClient } from "../../../shared/api";
import { ulid } from "../../../testing/model-fixtures";
import { fakeServer, memoryKv, type ServerReply } from "../../../testing/hub/fakes";
import { CaptureQueue, type CaptureQueueItem } from "./capture-queue";

const clock = { now: () => new Date("2024-05-01T10:00:00.000Z") };
let keys = 0;
const newKey = () => `key-${++keys}`;

function queueOf(stored?: string) {
  const kv = memoryKv(stored === undefined ? {} : { captureQueue: stored });
  return { kv, queue: new CaptureQueue(kv, clock, newKey) };
}

const item = (key: string, text = key): CaptureQueueItem => ({
  key,
  text,
  queuedAt: "2024-05-01T09:00:00.000Z",
});
const captureReply = { captureId: ulid(9), status: "processed", created: [], reply: "Noted", groupId: null };
const errorBody = (code: string) => ({ error: { code, message: code } });

describe("flush outcomes by status", () => {
  // Three waiting items; the second one gets the reply below, the others are taken.
  it.each<[string, ServerReply, number, string[]]>([
    ["2xx", { status: 201, body: captureReply }, 3, []],
    ["400", { status: 400, body: errorBody("bad_request") }, 2, []],
    ["401", { status: 401, body: errorBody("unauthorized") }, 1, ["b", "c"]],
    ["403", { status: 403, body: errorBody("forbidden") }, 2, []],
    ["404", { status: 404, body: errorBody("not_found") }, 2, []],
    ["408", { status: 408, body: errorBody("timeout") }, 1, ["b", "c"]],
    ["409", { status: 409, body: errorBody("conflict") }, 2, []],
    ["422", { status: 422, body: errorBody("validation") }, 2, []],
    ["429", { status: 429, body: errorBody("rate_limited") }, 1, ["b", "c"]],
    ["500", { status: 500, body: errorBody("internal") }, 1, ["b", "c"]],
    ["503", { status: 503, body: errorBody("unavailable") }, 1, ["b", "c"]],
    ["a network error", { network: true }, 1, ["b", "c"]],
    ["a reply that is not JSON", { status: 200, body: "<html>ok</html>" }, 1, ["b", "c"]],
    [
      "a reply that does not match its record",
      { status: 200, body: { ...captureReply, captureId: 7 } },
      1,
      ["b", "c"],
    ],
  ])("%s", async (_, reply, sent, left) => {
    const { queue } = queueOf(JSON.stringify([item("a"), item("b"), item("c")]));
    const server = fakeServer((r) =>
      r.headers["Idempotency-Key"] === "b" ? reply : { status: 201, body: captureReply },
    );
    const api = new ApiClient("http://127.0.0.1:8787", "t".repeat(40), server.fetch);
    const outcome = await queue.flush((i) => api.capture(i.text, i.key));
    expect(outcome.sent).toBe(sent);
    expect(queue.items().map((i) => i.key)).toEqual(left);
    // A refusal for good is set aside, never dropped.
    const aside = sent === 2 ? ["b"] : [];
    expect(outcome.refused.map((i) => i.key)).toEqual(aside);
    expect(queue.refused().map((i) => i.key)).toEqual(aside);
    const tried = server.requests.map((r) => r.headers["Idempotency-Key"]);
    expect(tried).toEqual(left.length ? ["a", "b"] : ["a", "b", "c"]);
    expect(server.requests[0]).toMatchObject({
      method: "POST",
      path: "/capture",
      body: { text: "a", channel: "desktop" },
    });
  });

  it("a flush started while another runs gives 0 and sends nothing", async () => {
    const { queue } = queueOf(JSON.stringify([item("a")]));
    let release!: () => void;
    const send = vi.fn(() => new Promise<void>((resolve) => (release = resolve)));
    const first = queue.flush(send);
    await expect(queue.flush(send)).resolves.toEqual({ sent: 0, refused: [] });
    release();
    await expect(first).resolves.toEqual({ sent: 1, refused: [] });
    expect(send).toHaveBeenCalledTimes(1);
  });

  it("an unexpected throw still ends the flush", async () => {
    const { queue } = queueOf(JSON.stringify([item("a")]));
    await expect(queue.flush(() => Promise.reject(new RangeError("bug")))).resolves.toEqual({
      sent: 0,
      refused: [],
    });
    expect(queue.flushing).toBe(false);
    expect(queue.items()).toHaveLength(1);
  });

  it("items queued during a flush wait for the next one", async () => {
    const { queue } = queueOf(JSON.stringify([item("a")]));
    const sent: string[] = [];
    await queue.flush(async (i) => {
      sent.push(i.key);
      if (i.key === "a") queue.enqueue("later");
    });
    expect(sent).toEqual(["a"]);
    expect(queue.items().map((i) => i.text)).toEqual(["later"]);
  });
});

describe("queue durability", () => {
  it("survives a restart before sending: a new queue over the same store finds the item", () => {
    const { kv, queue } = queueOf();
    const queued = queue.enqueue("buy milk");
    expect(queued).toMatchObject({ text: "buy milk", queuedAt: "2024-05-01T10:00:00.000Z" });
    expect(new CaptureQueue(kv, clock, newKey).items()).toEqual([queued]);
    expect(kv.get("captureQueue")).toBe(JSON.stringify([queued]));
  });

  it.each<[string, string | undefined, string[]]>([
    ["absent", undefined, []],
    ["not JSON", "[{", []],
    ["JSON that is not a list", '{"key":"a","text":"a","queuedAt":"x"}', []],
    [
      "one malformed item among valid ones",
      JSON.stringify([item("a"), { key: "b", text: 5 }, null, "c", item("d")]),
      ["a", "d"],
    ],
    ["further members are dropped", JSON.stringify([{ ...item("a"), extra: 1 }]), ["a"]],
  ])("stored %s", (_, stored, keysLeft) => {
    const { queue } = queueOf(stored);
    expect(queue.items().map((i) => i.key)).toEqual(keysLeft);
    expect(queue.items().every((i) => Object.keys(i).length === 3)).toBe(true);
  });

  it("the next enqueue over corrupt text replaces it by a list of one item", () => {
    const { kv, queue } = queueOf("[{");
    const queued = queue.enqueue("call mum");
    expect(JSON.parse(kv.get("captureQueue")!)).toEqual([queued]);
  });

  it("the next enqueue over a malformed item keeps the valid ones", () => {
    const { queue } = queueOf(JSON.stringify([item("a"), { key: 1 }]));
    queue.enqueue("b");
    expect(queue.items().map((i) => i.text)).toEqual(["a", "b"]);
  });

  it("removing an unknown key writes nothing", () => {
    const stored = JSON.stringify([item("a"), { junk: true }]);
    const { kv, queue } = queueOf(stored);
    queue.remove("zzz");
    expect(kv.get("captureQueue")).toBe(stored);
  });
});

describe("accounts", () => {
  const mine = (key: string, account?: string): CaptureQueueItem =>
    account === undefined ? item(key) : { ...item(key), account };

  it("sends only the items of the flushing account and of nobody; the others stay, in order", async () => {
    const { queue } = queueOf(
      JSON.stringify([mine("a", "dana"), mine("b", "noa"), mine("c"), mine("d", "dana")]),
    );
    const sent: string[] = [];
    await expect(queue.flush(async (i) => void sent.push(i.key), "dana")).resolves.toEqual({
      sent: 3,
      refused: [],
    });
    expect(sent).toEqual(["a", "c", "d"]);
    expect(queue.items()).toEqual([mine("b", "noa")]);
  });

  it("claim gives the items of nobody to the account and leaves the others' alone", () => {
    const { kv, queue } = queueOf(JSON.stringify([mine("a"), mine("b", "noa")]));
    queue.claim("dana");
    expect(queue.items()).toEqual([mine("a", "dana"), mine("b", "noa")]);
    const stored = kv.get("captureQueue");
    queue.claim("dana");
    expect(kv.get("captureQueue")).toBe(stored);
    expect(queue.pendingFor("noa").map((i) => i.key)).toEqual(["b"]);
  });

  it("an item keeps its account across a restart; a malformed account drops the item", () => {
    const { kv, queue } = queueOf(JSON.stringify([mine("a", "dana"), { ...item("b"), account: 5 }]));
    queue.enqueue("later", "noa");
    expect(new CaptureQueue(kv, clock, newKey).items().map((i) => [i.text, i.account])).toEqual([
      ["a", "dana"],
      ["later", "noa"],
    ]);
  });
});
