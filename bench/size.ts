// Size: the executable as built and stripped, and the compressed pages it carries.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { korvaneBinary, repoRoot } from "./lib/korvane";

export interface SizeResult {
  executableMiB: number;
  strippedMiB: number;
  assetsCompressedKiB: number;
  assetsRawKiB: number;
  assetFiles: number;
}

/** The generated asset table's entries: {"/path", "type", kAssetN, packed, raw}. */
export function assetEntries(source: string): { path: string; packed: number; raw: number }[] {
  return [...source.matchAll(/\{"(\/[^"]*)", "[^"]*", kAsset\d+, (\d+), (\d+)\}/g)].map((m) => ({
    path: m[1]!,
    packed: Number(m[2]),
    raw: Number(m[3]),
  }));
}

export function measureSize(root: string): SizeResult {
  const stripped = join(mkdtempSync(join(root, "strip-")), "korvane");
  const strip = spawnSync("strip", ["-o", stripped, korvaneBinary]);
  if (strip.status !== 0) throw new Error(`strip: ${strip.stderr}`);
  const table = join(repoRoot, process.env.BUILD ?? "build", "native/generated/korvane_generated/assets.cpp");
  const entries = assetEntries(readFileSync(table, "utf8"));
  return {
    executableMiB: statSync(korvaneBinary).size / 2 ** 20,
    strippedMiB: statSync(stripped).size / 2 ** 20,
    assetsCompressedKiB: entries.reduce((sum, e) => sum + e.packed, 0) / 1024,
    assetsRawKiB: entries.reduce((sum, e) => sum + e.raw, 0) / 1024,
    assetFiles: entries.length,
  };
}
