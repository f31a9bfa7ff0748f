import { defineConfig } from "vitest/config";

// Unit tests of the pages' modules. DOM tests opt in per file with
// `// @vitest-environment jsdom`.
export default defineConfig({
  test: {
    include: [
      "src/**/*.test.{ts,tsx}",
      "bench/**/*.test.ts",
      "scripts/**/*.test.ts",
      "packaging/**/*.test.ts",
      "tests/support/**/*.test.ts",
    ],
    environment: "node",
    setupFiles: ["src/testing/setup-timeouts.ts"],
    testTimeout: 20_000,
    passWithNoTests: true,
  },
});
