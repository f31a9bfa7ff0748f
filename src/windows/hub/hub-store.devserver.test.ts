// The hub store with the real API client and a real WebSocket client against
// the running stand-in server (scripts/test-session starts one and exports
// KORVANE_DEVSERVER_URL). A relay in between lets the server go away and come back.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiClient } from "../../shared/api";
import { HubStore, type HubPorts } from "./hub-store";
import { memoryKv } from "../../testing/hub/fakes";
import { type TcpRelay, nodeConnectSocket, nodeFetch, tcpRelay } from "../../testing/hub/node-ports";

const devserver = process.env.KORVANE_DEVSERVER_URL;
if (!devserver) {
  console.warn(
    "hub store against the stand-in server: SKIPPED, KORVANE_DEVSERVER_URL is not set " +
      "(scripts/test-session sets it when build/devserver/korvane-devserver exists)",
  );
}

describe.skipIf(!devserver)("hub store against the stand-in server", () => {
  let relay: TcpRelay;
  let store: HubStore | null = null;

  beforeAll(async () => {
    relay = await tcpRelay(devserver!);
  });

  afterAll(async () => {
    store?.stop();
    await relay?.down();
  });

  it("signs in, receives fired reminders, and flushes a queued capture after the server comes back", {
    timeout: 60_000,
  }, async () => {
    const auth = await new ApiClient(relay.url, null, nodeFetch).signUp({
      email: `hub-${crypto.randomUUID()}@example.com`,
      password: "correct horse battery staple",
      name: "Hub",
      locale: "en",
      deviceName: "hub integration test",
      deviceKind: "desktop",
    });
    const server = new ApiClient(relay.url, auth.token, nodeFetch);
    const effects: string[] = [];
    const ports: HubPorts = {
      clock: { now: () => new Date() },
      kv: memoryKv({ serverUrl: relay.url, deviceId: auth.deviceId }),
      fetch: nodeFetch,
      connectSocket: nodeConnectSocket,
      tokenGet: async () => auth.token,
      tokenDelete: async () => undefined,
      idleSeconds: async () => 0,
      newKey: () => crypto.randomUUID(),
      notify: (text) => void effects.push(`notify ${text}`),
      showAlert: async () => void effects.push("showAlert"),
      hideAlert: async () => void effects.push("hideAlert"),
      setClickThrough: async () => undefined,
      openMain: async () => void effects.push("openMain"),
      syncWidgets: async () => undefined,
    };
    store = new HubStore(ports);
    const hub = store;

    await hub.init();
    expect(hub.snapshot().paired).toBe(true);
    await vi.waitFor(() => expect(hub.snapshot().live.connected).toBe(true), { timeout: 15_000 });
    // The server's own settings arrive at the connect.
    await vi.waitFor(() => expect(hub.snapshot().locale).toBe("en"), { timeout: 10_000 });

    await server.request("POST", "/test/reminders/fire", {
      body: { message: "Take the pills", level: "critical" },
    });
    await vi.waitFor(
      () => expect(hub.snapshot().live.alert).toMatchObject({ message: "Take the pills", level: "critical" }),
      { timeout: 10_000 },
    );
    expect(effects).toEqual(["showAlert"]);

    await server.request("POST", "/test/reminders/fire", {
      body: { message: "Stretch your legs", level: "normal" },
    });
    await vi.waitFor(() => expect(effects).toContain("notify Stretch your legs"), { timeout: 10_000 });

    await relay.down();
    await vi.waitFor(() => expect(hub.snapshot().live.connected).toBe(false), { timeout: 15_000 });
    await expect(hub.capture("Fix the garden gate")).resolves.toEqual({ status: "queued" });
    expect(hub.snapshot().queued).toBe(1);

    await relay.up();
    // Reconnected by the back-off alone; the connect flushes the queue.
    await vi.waitFor(() => expect(hub.snapshot()).toMatchObject({ queued: 0, live: { connected: true } }), {
      timeout: 30_000,
    });
    const titles = (await server.allTasks("todo")).map((task) => task.title);
    expect(titles.filter((title) => title.includes("garden gate"))).toHaveLength(1);
    expect(hub.snapshot().paired).toBe(true);
  });
});
