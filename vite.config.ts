import { resolve } from "node:path";
import { defineConfig } from "vite";
import { chunkGroups } from "./vite.chunks.ts";
import { bundledPackages } from "./packaging/notices/bundled-packages.ts";
import { inlineRuntimeChunk } from "./vite.runtime-chunk.ts";

const root = import.meta.dirname;
const pages = ["index", "hub", "capture", "alert", "widget"];

export default defineConfig({
  base: "/",
  // The bundled packages and their licences, for the Debian package's copyright file.
  plugins: [bundledPackages(), inlineRuntimeChunk()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // Fonts stay files: the pages' security policy allows data: URLs for images only.
    assetsInlineLimit: 0,
    // The shell's web view supports module preloads; the polyfill would only add code.
    modulePreload: { polyfill: false },
    rolldownOptions: {
      input: Object.fromEntries(pages.map((p) => [p, resolve(root, `${p}.html`)])),
      output: {
        codeSplitting: { groups: chunkGroups(root) },
      },
    },
  },
});
