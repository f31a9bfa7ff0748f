import { resolve } from "node:path";
import { defineConfig } from "vite";

const pages = ["index", "hub", "capture", "alert", "widget"];

export default defineConfig({
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    rollupOptions: {
      input: Object.fromEntries(pages.map((p) => [p, resolve(import.meta.dirname, `${p}.html`)])),
    },
  },
});
