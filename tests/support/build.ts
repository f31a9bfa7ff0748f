// Where the build puts the program (BUILD names another build folder, as for make).
import path from "node:path";

export const repoRoot = path.resolve(import.meta.dirname, "../..");

export const buildDir = path.resolve(repoRoot, process.env.BUILD ?? "build");

/** What users start: the launcher, which hands a later launch over or becomes the full program. */
export const korvaneBinary = path.join(buildDir, "native", "korvane");

/** The full program beside it. */
export const shellBinary = path.join(buildDir, "native", "korvane-shell");
