// A hub store over fake ports: an in-memory store, a fake server behind the
// real API client, sockets the test drives, and a log of the ports' effects.

import { vi } from "vitest";
import type { HubState } from "../../shared/hub-rpc";
import { at, nowNext, reminder, settings, ulid } from "../model-fixtures";
import { HubStore, type HubPorts } from "../../windows/hub/hub-store";
import { type RecordedRequest, type ServerReply, deferred, fakeServer, fakeSockets, memoryKv } from "./fakes";

export const token = "t".repeat(40);
export const serverUrl = "http://127.0.0.1:8787";

export const user = (locale = "he") => ({
  id: ulid(7),
  email: "dana@example.com",
  name: "Dana",
  locale,
  plan: "free",
  emailVerified: true,
  createdAt: at,
});

export const captureReply = {
  captureId: ulid(9),
  status: "processed",
  created: [],
  reply: "Noted",
  groupId: null,
};
export const focusSession = {
  id: ulid(3),
  taskId: null,
  title: null,
  startedAt: at,
  plannedEndAt: at,
  endedAt: at,
  outcome: "done",
};

/** What the fake server answers when the test does not say otherwise; the user's locale is the stored one. */
export function usualReply(request: RecordedRequest, storedLocale = "he"): ServerReply | undefined {
  switch (`${request.method} ${request.path}`) {
    case "GET /me":
      return { body: user(storedLocale) };
    case "PATCH /me":
      return { body: user(String((request.body as { locale?: string }).locale ?? "he")) };
    case "GET /settings":
      return { body: { ...settings(), updatedAt: at } };
    case "GET /now":
      return { body: { ...nowNext(), focus: null, openReminder: null, mode: "normal" } };
    case "POST /now/actions":
      return { body: { ...nowNext(), focus: null, openReminder: null, mode: "normal" } };
    case "POST /capture":
      return { status: 201, body: captureReply };
    case "POST /quiet":
      return { body: { until: "2024-05-01T11:00:00Z" } };
    case "POST /devices/heartbeat":
    case "POST /auth/sign-out":
      return { status: 204 };
    default:
      if (request.path.startsWith("/reminders/")) return { body: reminder() };
      if (request.path.startsWith("/focus/")) return { body: { session: focusSession, next: null } };
      return undefined;
  }
}

export const event = (type: string, payload: unknown) => ({ type, payload, at });

export interface HarnessOptions {
  kv?: Record<string, string>;
  /** The stored device token; none when null. */
  token?: string | null;
}

export function hubHarness(options: HarnessOptions = {}) {
  const kv = memoryKv(options.kv ?? {});
  /** The ports' effects in order. */
  const log: string[] = [];
  const sockets = fakeSockets();
  /** Answers before the usual ones; return undefined to fall through. */
  let route: (request: RecordedRequest) => ServerReply | Promise<ServerReply> | undefined = () => undefined;
  const server = fakeServer(
    async (request) => (await route(request)) ?? usualReply(request, kv.get("locale") ?? "he"),
  );
  let storedToken = options.token === undefined ? token : options.token;
  let keys = 0;
  const ports: HubPorts = {
    clock: { now: () => new Date() },
    kv,
    fetch: server.fetch,
    connectSocket: sockets.connect,
    tokenGet: vi.fn(async () => storedToken),
    tokenDelete: vi.fn(async () => {
      log.push("tokenDelete");
      storedToken = null;
    }),
    idleSeconds: vi.fn(async () => 0),
    newKey: () => `key-${++keys}`,
    notify: (text) => void log.push(`notify ${text}`),
    showAlert: async () => void log.push("showAlert"),
    hideAlert: async () => void log.push("hideAlert"),
    setClickThrough: vi.fn(async (on: boolean) => void log.push(`setClickThrough ${on}`)),
    openMain: async () => void log.push("openMain"),
    syncWidgets: vi.fn(async () => void log.push("syncWidgets")),
  };
  const store = new HubStore(ports);
  const states: HubState[] = [];
  store.subscribe((state) => states.push(state));

  return {
    store,
    ports,
    kv,
    log,
    sockets,
    server,
    states,
    route(answer: typeof route) {
      route = answer;
    },
    setToken(value: string | null) {
      storedToken = value;
    },
    /** Signs in from the stored values and opens the socket. */
    async connect() {
      if (!kv.get("serverUrl")) kv.set("serverUrl", serverUrl);
      await store.init();
      sockets.last().open();
      await settle();
    },
    /** A server event on the current socket. */
    push(type: string, payload: unknown) {
      sockets.last().handlers.onText(JSON.stringify(event(type, payload)));
    },
    /** Holds the next request to this path until the test answers it. */
    hold(method: string, path: string) {
      const reply = deferred<ServerReply>();
      const previous = route;
      route = (request) => {
        if (request.method === method && request.path === path) {
          route = previous;
          return reply.promise;
        }
        return previous(request);
      };
      return reply;
    },
  };
}

/** Lets every pending promise chain run (timers stay faked). */
export function settle(): Promise<void> {
  return new Promise((resolve) => setImmediate(resolve));
}

export const fakeTimers = () =>
  vi.useFakeTimers({
    now: Date.parse("2024-05-01T10:00:00.000Z"),
    toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"],
  });
