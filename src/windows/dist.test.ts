// @vitest-environment jsdom
// The built pages in dist/ (make test builds them first): exactly the files the
// shell embeds, and each page's scripts, preloads and style sheets.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { type BundledPackage, bundledPackagesFile } from "../../packaging/notices/bundled-packages.ts";
import { chunksWithStyles, sharedChunks } from "../../vite.chunks.ts";

const dist = resolve(import.meta.dirname, "../../dist");

const fonts = ["latin", "latin-ext", "hebrew", "cyrillic", "cyrillic-ext", "arabic"].map(
  (s) => `rubik-${s}-wght-normal`,
);

interface Page {
  file: string;
  title: string;
  entry: string;
  preloads: string[];
  styles: string[];
  body: "root" | "empty";
}

const pages: Page[] = [
  {
    file: "index.html",
    title: "Korvane",
    entry: "index",
    preloads: ["appearance", "model", "setup", "window", "format", "notifications", "app", "CommandBox"],
    styles: ["setup", "notifications", "CommandBox", "index"],
    body: "root",
  },
  {
    file: "hub.html",
    title: "hub",
    entry: "hub",
    preloads: ["appearance", "model", "window", "format", "app", "live-state"],
    styles: [],
    body: "empty",
  },
  {
    file: "capture.html",
    title: "רישום מהיר",
    entry: "capture",
    preloads: ["appearance", "setup", "window", "CommandBox"],
    styles: ["setup", "CommandBox", "capture"],
    body: "root",
  },
  {
    file: "alert.html",
    title: "תזכורת",
    entry: "alert",
    preloads: ["appearance", "setup"],
    styles: ["setup", "alert"],
    body: "root",
  },
  {
    file: "widget.html",
    title: "עכשיו",
    entry: "widget",
    preloads: ["appearance", "setup", "window", "format", "notifications", "live-state"],
    styles: ["setup", "notifications", "widget"],
    body: "root",
  },
];

const hashed = /^\/?assets\/(.+)-[A-Za-z0-9_-]{8}\.(js|css|woff2)$/;

/** The files the shell embeds: all but the bundler's notes (.vite/). */
function files(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    if (e.isDirectory()) return e.name === ".vite" ? [] : files(join(dir, e.name));
    return [relative(dist, join(dir, e.name))];
  });
}

const assets = () => files(dist).filter((f) => f.startsWith("assets/"));

/** "assets/setup-AbCd1234.css" → "setup.css" */
function stemOf(path: string): string {
  const m = hashed.exec(path);
  if (!m) throw new Error(`${path} is not a content-hashed asset`);
  return `${m[1]}.${m[2]}`;
}

beforeAll(() => {
  if (!existsSync(join(dist, "index.html"))) throw new Error("dist/ is not built: run `npm run build` first");
});

describe("dist/", () => {
  it("holds the five pages and exactly the hashed assets with the expected stems", () => {
    const all = files(dist).sort();
    expect(all.filter((f) => !f.startsWith("assets/"))).toEqual(pages.map((p) => p.file).sort());
    const expected = [
      ...pages.map((p) => `${p.entry}.js`),
      ...sharedChunks.map((c) => `${c}.js`),
      ...[...chunksWithStyles, "index", "widget", "alert", "capture"].map((s) => `${s}.css`),
      ...fonts.map((f) => `${f}.woff2`),
    ];
    expect(assets().map(stemOf).sort()).toEqual(expected.sort());
    expect(all).toHaveLength(32);
  });

  it("declares the six Rubik subsets in the base sheet, as files", () => {
    const setupCss = assets().find((f) => stemOf(f) === "setup.css")!;
    const css = readFileSync(join(dist, setupCss), "utf8");
    const faces = css.match(/@font-face\s*{[^}]*}/g) ?? [];
    expect(faces).toHaveLength(6);
    const urls = faces.map((f) => /url\(([^)]+)\)/.exec(f)![1]!);
    expect(urls.map((u) => stemOf(u)).sort()).toEqual(fonts.map((f) => `${f}.woff2`).sort());
    for (const url of urls) expect(existsSync(join(dist, url))).toBe(true);
    for (const face of faces) {
      expect(face).toMatch(/unicode-range:/);
      expect(face).toMatch(/font-style:\s*normal/);
    }
  });

  it("lists beside it every package the pages run on, the font's included, each with its licence", () => {
    const listed: BundledPackage[] = JSON.parse(readFileSync(join(dist, bundledPackagesFile), "utf8"));
    const manifest = JSON.parse(readFileSync(join(dist, "../package.json"), "utf8"));
    const names = listed.map((p) => p.name);
    expect(names).toEqual(expect.arrayContaining(Object.keys(manifest.dependencies)));
    expect(names).toContain("scheduler"); // React's own dependency, reached through react-dom
    for (const bundled of listed) {
      const version = JSON.parse(
        readFileSync(join(dist, "../node_modules", bundled.name, "package.json"), "utf8"),
      );
      expect(bundled.version, bundled.name).toBe(version.version);
      expect(bundled.license, bundled.name).toMatch(/\S/);
      expect(bundled.copyright.length, bundled.name).toBeGreaterThan(0);
      expect(bundled.text.length, bundled.name).toBeGreaterThan(100);
    }
  });

  it("says in the hub page's comment that the hub has no user interface, naming its entry", () => {
    const doc = new DOMParser().parseFromString(readFileSync(join(dist, "hub.html"), "utf8"), "text/html");
    const walker = doc.createTreeWalker(doc, NodeFilter.SHOW_COMMENT);
    const comments: string[] = [];
    while (walker.nextNode()) comments.push(walker.currentNode.textContent ?? "");
    expect(comments.some((c) => c.includes("src/windows/hub/entry") && /no user interface/.test(c))).toBe(
      true,
    );
  });
});

describe.each(pages)("$file", (page) => {
  let doc: Document;
  let raw: string;
  beforeAll(() => {
    raw = new TextDecoder("utf-8", { fatal: true }).decode(readFileSync(join(dist, page.file)));
    doc = new DOMParser().parseFromString(raw, "text/html");
  });

  const stems = (selector: string) =>
    [...doc.querySelectorAll<HTMLLinkElement>(selector)].map((l) =>
      stemOf(l.getAttribute("href")!).replace(/\.\w+$/, ""),
    );

  it("is a UTF-8 Hebrew right-to-left page with its title", () => {
    expect(raw).toMatch(/^<!doctype html>/i);
    expect(doc.querySelector("meta[charset]")?.getAttribute("charset")).toBe("UTF-8");
    expect(doc.documentElement.lang).toBe("he");
    expect(doc.documentElement.dir).toBe("rtl");
    expect(doc.title).toBe(page.title);
  });

  it("loads exactly one module script, its entry, and no inline script", () => {
    const scripts = [...doc.querySelectorAll("script")];
    expect(scripts).toHaveLength(1);
    expect(scripts[0]!.type).toBe("module");
    expect(stemOf(scripts[0]!.getAttribute("src")!)).toBe(`${page.entry}.js`);
    expect(scripts[0]!.textContent).toBe("");
    const handlers = [...doc.querySelectorAll("*")].flatMap((el) =>
      el.getAttributeNames().filter((a) => a.startsWith("on")),
    );
    expect(handlers).toEqual([]);
  });

  it("preloads the shared scripts it imports and links its style sheets in order", () => {
    expect(stems('link[rel="modulepreload"]').sort()).toEqual([...page.preloads].sort());
    expect(stems('link[rel="stylesheet"]')).toEqual(page.styles);
    expect(doc.querySelectorAll("link").length).toBe(page.preloads.length + page.styles.length);
    for (const link of doc.querySelectorAll("link")) {
      expect(existsSync(join(dist, link.getAttribute("href")!))).toBe(true);
    }
  });

  it("has its body and, on the main page only, a viewport", () => {
    const body = doc.body;
    if (page.body === "empty") {
      expect(body.children).toHaveLength(0);
    } else {
      expect(body.children).toHaveLength(1);
      expect(body.children[0]!.id).toBe("root");
      expect(body.children[0]!.childNodes).toHaveLength(0);
    }
    expect(body.className).toBe(page.file === "widget.html" ? "transparent" : "");
    const viewport = doc.querySelector('meta[name="viewport"]');
    if (page.file === "index.html")
      expect(viewport?.getAttribute("content")).toBe("width=device-width, initial-scale=1.0");
    else expect(viewport).toBeNull();
  });
});
