// A hub client stand-in for the command line's and its windows' tests: every
// operation a spy that the test answers.
import { vi } from "vitest";
import { hubOperations, type HubOperationName } from "../shared/hub-rpc";

// biome-ignore lint/suspicious/noExplicitAny: each spy is answered by the test
type Spy = ReturnType<typeof vi.fn<(...args: any[]) => Promise<any>>>;

export type FakeHubClient = Record<HubOperationName, Spy> & { call: Spy };

export function fakeHubClient(state: unknown = null): FakeHubClient {
  const client = Object.fromEntries(
    hubOperations.map((name) => [name, vi.fn(async () => undefined)]),
  ) as unknown as FakeHubClient;
  client.getState.mockImplementation(async () => state);
  client.call = vi.fn(async () => undefined);
  return client;
}
