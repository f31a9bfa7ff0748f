import { defineConfig } from "vitest/config";

// End-to-end flows: the real program driven through WebKitWebDriver inside the
// desktop session of scripts/test-session. One program runs at a time, so the
// files run one after the other.
export default defineConfig({
  test: {
    include: ["tests/e2e/flows/**/*.e2e.ts"],
    environment: "node",
    pool: "forks",
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
    // A flow that fails once on a busy machine is still a failure: no retries.
    retry: 0,
  },
});
