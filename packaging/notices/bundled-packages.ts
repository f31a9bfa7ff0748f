// The third-party packages whose code or files the pages' bundle carries, each with the
// licence it ships. Vite writes the list beside the bundle at every build (dist/.vite/, which
// the shell does not embed), and the Debian package's copyright file is made from it
// (copyright.ts), so the notices follow the dependencies the bundle really has.
import fs from "node:fs";
import path from "node:path";
import type { Plugin } from "vite";

export interface BundledPackage {
  name: string;
  version: string;
  /** The licence the package names (an SPDX expression, as in its package.json). */
  license: string;
  /** Who holds the copyright, from the notice lines of its licence ("2025 Colin McDonnell"). */
  copyright: string[];
  /** Its licence file, as written. */
  text: string;
}

/** Where the list lands, relative to the bundle's folder. */
export const bundledPackagesFile = ".vite/licenses.json";

const packageName = /^((?:@[^/]+\/)?[^/]+)\//;
const licenseFileName = /^(licen[cs]e|copying)([.-].*)?$/i;

/**
 * The folder of the package a bundled file comes from, or null for the project's own files.
 * A bundler's virtual module (`\0rolldown/runtime.js`) counts for the installed package it
 * is named after: that package wrote its code into the bundle.
 */
export function packageFolderOf(id: string, root: string): string | null {
  if (id.startsWith("\0")) {
    const name = packageName.exec(id.slice(1))?.[1];
    const folder = name ? path.join(root, "node_modules", name) : null;
    return folder && fs.existsSync(path.join(folder, "package.json")) ? folder : null;
  }
  const file = path.resolve(root, id);
  // The innermost node_modules: a package may have its own below its folder.
  const start = file.lastIndexOf("/node_modules/");
  if (start < 0) return null;
  const name = packageName.exec(file.slice(start + "/node_modules/".length))?.[1];
  return name ? file.slice(0, start + "/node_modules/".length + name.length) : null;
}

function authorName(author: unknown): string | null {
  if (typeof author === "string") return author.replace(/\s*[<(].*$/, "").trim() || null;
  if (author && typeof author === "object" && "name" in author && typeof author.name === "string") {
    return author.name;
  }
  return null;
}

/**
 * The holders a licence text names in its notice lines ("Copyright (c) 2025 Colin
 * McDonnell" gives "2025 Colin McDonnell"); a line that names several keeps each once. The
 * package's author when the text names nobody.
 */
export function copyrightHolders(text: string, author?: unknown): string[] {
  const holders = new Set<string>();
  for (const line of text.split("\n")) {
    if (!/^\s*Copyright\s+(\(c\)|©|\d)/i.test(line)) continue;
    for (const part of line.split(/\bCopyright\b/i)) {
      const holder = part
        .replace(/^\s*(\(c\)|©)\s*/i, "")
        // A label that introduces the next notice on the same line ("Font-Italic.ttf:").
        .replace(/\s+\S+:\s*$/, "")
        .trim();
      if (holder) holders.add(holder);
    }
  }
  const fallback = authorName(author);
  if (holders.size === 0 && fallback) holders.add(fallback);
  return [...holders];
}

/** The package in `folder`, with its licence; throws when it names none or ships no text. */
export function readBundledPackage(folder: string): BundledPackage {
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, "package.json"), "utf8"));
  const where = `${manifest.name ?? folder} (${folder})`;
  if (typeof manifest.license !== "string" || !manifest.license.trim()) {
    throw new Error(`${where} names no licence in its package.json`);
  }
  const licenseFile = fs
    .readdirSync(folder)
    .sort()
    .find((name) => licenseFileName.test(name));
  if (!licenseFile) throw new Error(`${where} ships no licence file`);
  const text = fs.readFileSync(path.join(folder, licenseFile), "utf8").trim();
  const copyright = copyrightHolders(text, manifest.author);
  if (copyright.length === 0) throw new Error(`${where}: its licence names no copyright holder`);
  return {
    name: manifest.name,
    version: manifest.version,
    license: manifest.license.trim(),
    copyright,
    text,
  };
}

interface BundleEntry {
  type: "chunk" | "asset";
  moduleIds?: string[];
  originalFileNames?: string[];
}

/** Writes `bundledPackagesFile`: every package a chunk's module or an asset came from. */
export function bundledPackages(): Plugin {
  let root = process.cwd();
  return {
    name: "korvane:bundled-packages",
    configResolved(config) {
      root = config.root;
    },
    generateBundle(_options, bundle) {
      const folders = new Set<string>();
      for (const entry of Object.values(bundle) as BundleEntry[]) {
        const ids = entry.type === "chunk" ? (entry.moduleIds ?? []) : (entry.originalFileNames ?? []);
        for (const id of ids) {
          const folder = packageFolderOf(id, root);
          if (folder) folders.add(folder);
        }
      }
      const packages = [...folders].map(readBundledPackage).sort((a, b) => a.name.localeCompare(b.name));
      this.emitFile({
        type: "asset",
        fileName: bundledPackagesFile,
        source: `${JSON.stringify(packages, null, 2)}\n`,
      });
    },
  };
}
