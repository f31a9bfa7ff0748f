// Size: the full program and its launcher as built and stripped, and the compressed pages
// the full program carries.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, statSync } from "node:fs";
import { basename, join } from "node:path";
import { korvaneBinary, repoRoot, shellBinary } from "../tests/support/build";

export interface SizeResult {
  /** The full program, korvane-shell. */
  executableMiB: number;
  strippedMiB: number;
  /** The launcher, korvane. */
  launcherKiB: number;
  launcherStrippedKiB: number;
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

/** Bytes of `binary` as built and stripped. */
function builtAndStripped(root: string, binary: string): [number, number] {
  const stripped = join(mkdtempSync(join(root, "strip-")), basename(binary));
  const strip = spawnSync("strip", ["-o", stripped, binary]);
  if (strip.status !== 0) throw new Error(`strip: ${strip.stderr}`);
  return [statSync(binary).size, statSync(stripped).size];
}

export function measureSize(root: string): SizeResult {
  const [shell, shellStripped] = builtAndStripped(root, shellBinary);
  const [launcher, launcherStripped] = builtAndStripped(root, korvaneBinary);
  const table = join(repoRoot, process.env.BUILD ?? "build", "native/generated/korvane_generated/assets.cpp");
  const entries = assetEntries(readFileSync(table, "utf8"));
  return {
    executableMiB: shell / 2 ** 20,
    strippedMiB: shellStripped / 2 ** 20,
    launcherKiB: launcher / 1024,
    launcherStrippedKiB: launcherStripped / 1024,
    assetsCompressedKiB: entries.reduce((sum, e) => sum + e.packed, 0) / 1024,
    assetsRawKiB: entries.reduce((sum, e) => sum + e.raw, 0) / 1024,
    assetFiles: entries.length,
  };
}
