import { describe, expect, it } from "vitest";
import { reusableDemoDevice } from "./demo-device";

const email = "demo@korvane.example";

describe("the demo run's device", () => {
  it.each<[string, string | null, string | null, string | Error, string | null]>([
    ["kept, with a token the server takes", "dev-1", "token", email, "dev-1"],
    ["no device kept yet", null, "token", email, null],
    ["no stored token", "dev-1", null, email, null],
    ["a token the server refuses", "dev-1", "token", new Error("401"), null],
    ["a token of another account", "dev-1", "token", "someone@example.com", null],
  ])("%s", async (_, kept, token, account, reused) => {
    const device = await reusableDemoDevice(
      {
        keptDevice: () => kept,
        storedToken: async () => token,
        accountOf: async () => {
          if (account instanceof Error) throw account;
          return account;
        },
      },
      email,
    );
    expect(device).toBe(reused);
  });
});
