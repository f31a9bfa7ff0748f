// Bundles the page-side shell bindings (src/shell/, the shell bridge) with the
// scenarios of entry.ts into one module for the real-web-view tests. CMake runs
// it with --outDir in the build tree.
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  publicDir: false,
  logLevel: "warn",
  build: {
    lib: { entry: fileURLToPath(new URL("./entry.ts", import.meta.url)), formats: ["es"], fileName: () => "bindings.js" },
    emptyOutDir: true,
    minify: false,
    target: "es2022",
  },
});
