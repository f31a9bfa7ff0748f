// @vitest-environment jsdom
// Its own file: the page's reply listener is registered once per page.
import { expect, it, vi } from "vitest";
import type { ChannelMessage } from "../../shell/core";
import { installFakeShell } from "../../testing/fake-shell";
import { hubClient } from "./client";
import { deferred, emitted } from "../../testing/hub-rpc";

it("emits a call only once the reply listener is live, and asks again after a refusal", async () => {
  let before: (message: ChannelMessage) => void | Promise<void> = (m) => {
    if (m.cmd === "event.listen") throw new Error("event.listen not allowed");
  };
  const shell = installFakeShell({ label: "main", before: (m) => before(m) });
  const client = hubClient();
  await expect(client.getState()).rejects.toThrow("event.listen not allowed");
  expect(emitted(shell, "hub:call")).toEqual([]);

  const held = deferred();
  before = (m) => (m.cmd === "event.listen" ? held.promise : undefined);
  const state = client.getState();
  await new Promise((r) => setTimeout(r, 10));
  expect(emitted(shell, "hub:call")).toEqual([]);

  held.resolve();
  await vi.waitFor(() => expect(emitted(shell, "hub:call")).toHaveLength(1));
  const { id } = emitted(shell, "hub:call")[0] as { id: string };
  shell.deliver({
    kind: "event",
    event: "hub:reply",
    payload: { id, ok: true, result: { n: 1 } },
    target: null,
  });
  await expect(state).resolves.toEqual({ n: 1 });
  shell.uninstall();
});
