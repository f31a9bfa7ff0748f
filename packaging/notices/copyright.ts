// The Debian package's copyright file (/usr/share/doc/korvane/copyright), made at build
// time: the program is the publisher's with all rights reserved; then everything of others
// that it carries, each with its own notice and licence: the packages bundled into the
// pages (the list Vite writes beside the bundle), the libraries compiled in from their
// headers (the notice of the Debian package that installed them), and the parts of the GCC
// runtime linked into a program.
//
//   npx tsx packaging/notices/copyright.ts SETTINGS.json   (written by packaging/CMakeLists.txt)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import type { BundledPackage } from "./bundled-packages.ts";
import { type Paragraph, field, formatCopyright, formatUrl, parseCopyright } from "./dep5.ts";

export interface CopyrightSettings {
  product: string;
  contact: string;
  holder: string;
  year: string;
  /** The software-centre description's template, relative to the sources; it names its own licence. */
  metainfo: string;
  /** The bundle's list of packages (bundled-packages.ts). */
  bundle: string;
  /** Header-only libraries compiled into the programs: one installed header of each. */
  compiledIn: { name: string; version: string; header: string; programs: string[] }[];
  /** The GCC runtime, when a program links it in (-static-libstdc++): the compiler's major version. */
  gccRuntime: { version: string; programs: string[] } | null;
  out: string;
}

/** What a library compiled in brings: the paragraphs of its Debian package's copyright file. */
export interface CompiledIn {
  name: string;
  version: string;
  debianPackage: string;
  programs: string[];
  notice: Paragraph[];
}

const allRightsReserved = "all-rights-reserved";

function list(programs: string[]): string {
  return programs.length < 2
    ? (programs[0] ?? "")
    : `${programs.slice(0, -1).join(", ")} and ${programs.at(-1)}`;
}

/** An SPDX expression as the copyright format writes it: the operators in lower case. */
export function licenseName(spdx: string): string {
  return spdx
    .replace(/\s+(AND|OR|WITH)\s+/g, (_, op: string) => ` ${op.toLowerCase()} `)
    .replace(/^\((.*)\)$/, "$1");
}

function projectParagraphs(s: CopyrightSettings, metadataLicense: string): Paragraph[] {
  return [
    [
      ["Format", formatUrl],
      ["Upstream-Name", s.product],
      ["Upstream-Contact", s.contact],
    ],
    [
      ["Files", "*"],
      ["Copyright", `${s.year} ${s.holder}`],
      [
        "License",
        `${allRightsReserved}\n${s.holder} has chosen no licence for ${s.product}: all rights are reserved.\n` +
          "The parts of others that it carries keep their own licences, listed below.",
      ],
    ],
    [
      ["Files", s.metainfo],
      ["Copyright", `${s.year} ${s.holder}`],
      [
        "License",
        `${metadataLicense}\nOn Debian systems, the complete text of this licence is in\n` +
          `/usr/share/common-licenses/${metadataLicense}.`,
      ],
      ["Comment", "The description for software centres, as its metadata_license says."],
    ],
  ];
}

function bundledParagraph(p: BundledPackage): Paragraph {
  return [
    ["Files", `node_modules/${p.name}/*`],
    ["Copyright", p.copyright.join("\n")],
    ["License", `${licenseName(p.license)}\n${p.text}`],
    ["Comment", `${p.name} ${p.version}, bundled into the pages that korvane-shell carries.`],
  ];
}

/**
 * The paragraphs of a library's Debian copyright file that cover what its -dev package
 * installs (the whole source, or its include/ folder: not its tests, tools or Debian
 * packaging), under the library's name, and the licence texts they name.
 */
export function compiledInParagraphs(lib: CompiledIn): { files: Paragraph[]; licenses: Paragraph[] } {
  const covers = (pattern: string) => pattern === "*" || pattern.startsWith("include/");
  const files = lib.notice
    .filter((p) => (field(p, "Files") ?? "").split(/\s+/).some(covers))
    .map((p, index): Paragraph => {
      const patterns = field(p, "Files")!.split(/\s+/).filter(covers);
      const paragraph: Paragraph = [
        ["Files", patterns.map((pattern) => `${lib.name}/${pattern}`).join(" ")],
        ["Copyright", field(p, "Copyright") ?? ""],
        ["License", field(p, "License") ?? ""],
      ];
      if (index === 0) {
        paragraph.push([
          "Comment",
          `${lib.name} ${lib.version}, compiled into ${list(lib.programs)} from the headers of ` +
            `Debian's ${lib.debianPackage}, whose notice this is.`,
        ]);
      }
      return paragraph;
    });
  if (files.length === 0) throw new Error(`${lib.debianPackage}: its copyright file covers no headers`);
  const named = new Set(files.map((p) => field(p, "License")!).filter((name) => !name.includes("\n")));
  const licenses = lib.notice.filter(
    (p) => !field(p, "Files") && named.has(field(p, "License")?.split("\n")[0] ?? ""),
  );
  for (const name of named) {
    if (!licenses.some((p) => field(p, "License")!.split("\n")[0] === name)) {
      throw new Error(`${lib.debianPackage}: no text for the licence ${name}`);
    }
  }
  return { files, licenses: licenses.map((p) => [["License", field(p, "License")!]]) };
}

function gccRuntimeParagraphs(runtime: NonNullable<CopyrightSettings["gccRuntime"]>): Paragraph[] {
  const name = "GPL-3+ with GCC-exception-3.1 exception";
  return [
    [
      ["Files", "gcc/libstdc++-v3/* gcc/libgcc/*"],
      ["Copyright", "Free Software Foundation, Inc."],
      ["License", name],
      [
        "Comment",
        `Parts of the GNU C++ library and of the GCC support library, linked into ${list(runtime.programs)}.`,
      ],
    ],
    [
      [
        "License",
        `${name}\nThe GNU General Public License, version 3 or later, with version 3.1 of the GCC\n` +
          "Runtime Library Exception.\n\n" +
          "On Debian systems, the complete text of the GNU General Public License version 3 is in\n" +
          "/usr/share/common-licenses/GPL-3, and the GCC Runtime Library Exception is in\n" +
          `/usr/share/doc/gcc-${runtime.version}-base/copyright.`,
      ],
    ],
  ];
}

/** The whole file. */
export function copyrightFile(
  settings: CopyrightSettings,
  metadataLicense: string,
  bundled: BundledPackage[],
  compiledIn: CompiledIn[],
): string {
  const libraries = compiledIn.map(compiledInParagraphs);
  const gcc = settings.gccRuntime ? gccRuntimeParagraphs(settings.gccRuntime) : [];
  // Each licence text once, by its name.
  const licenses = new Map<string, Paragraph>();
  for (const p of [...libraries.flatMap((l) => l.licenses), ...gcc.slice(1)]) {
    const name = field(p, "License")!.split("\n")[0]!;
    if (!licenses.has(name)) licenses.set(name, p);
  }
  return formatCopyright([
    ...projectParagraphs(settings, metadataLicense),
    ...bundled.map(bundledParagraph),
    ...libraries.flatMap((l) => l.files),
    ...gcc.slice(0, 1),
    ...licenses.values(),
  ]);
}

/** The Debian package that installed `file`, and the parsed copyright file of that package. */
function debianNotice(file: string): { debianPackage: string; notice: Paragraph[] } {
  const owner = execFileSync("dpkg-query", ["--search", fs.realpathSync(file)], { encoding: "utf8" });
  const debianPackage = owner.slice(0, owner.indexOf(": ")).replace(/:.*$/, "");
  const copyright = `/usr/share/doc/${debianPackage}/copyright`;
  const notice = parseCopyright(fs.readFileSync(copyright, "utf8"));
  if (field(notice[0] ?? [], "Format") === undefined) throw new Error(`${copyright} is not machine-readable`);
  return { debianPackage, notice };
}

function metadataLicenseOf(template: string): string {
  const license = /<metadata_license>([^<]+)<\/metadata_license>/.exec(
    fs.readFileSync(template, "utf8"),
  )?.[1];
  if (!license) throw new Error(`${template} names no metadata_license`);
  if (!fs.existsSync(`/usr/share/common-licenses/${license}`))
    throw new Error(`no common licence ${license}`);
  return license;
}

function main(settingsFile: string): void {
  const settings: CopyrightSettings = JSON.parse(fs.readFileSync(settingsFile, "utf8"));
  const sources = path.resolve(import.meta.dirname, "../..");
  if (!fs.existsSync(settings.bundle)) {
    throw new Error(`${settings.bundle} is missing: build the pages first (npm run build)`);
  }
  const bundled: BundledPackage[] = JSON.parse(fs.readFileSync(settings.bundle, "utf8"));
  const compiledIn = settings.compiledIn.map((lib) => ({ ...lib, ...debianNotice(lib.header) }));
  if (
    settings.gccRuntime &&
    !fs.existsSync(`/usr/share/doc/gcc-${settings.gccRuntime.version}-base/copyright`)
  ) {
    throw new Error(`no copyright file of gcc-${settings.gccRuntime.version}-base`);
  }
  const metadataLicense = metadataLicenseOf(path.join(sources, settings.metainfo));
  fs.mkdirSync(path.dirname(settings.out), { recursive: true });
  fs.writeFileSync(settings.out, copyrightFile(settings, metadataLicense, bundled, compiledIn));
}

if (process.argv[1] && path.resolve(process.argv[1]) === import.meta.filename) {
  if (process.argv.length !== 3) throw new Error("usage: copyright.ts SETTINGS.json");
  main(process.argv[2]!);
}
