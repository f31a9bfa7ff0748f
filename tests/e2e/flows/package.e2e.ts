// The Debian package as a user gets it: built once from this build, listed, checked
// by Debian's own package checker (lintian, beside the program's start), unpacked into
// a scratch root (the files a `dpkg -i` puts on the system), its menu entry and
// software-centre description checked by the desktop's own validators, and the
// launcher inside it started on the test desktop.
import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { type BundledPackage, bundledPackagesFile } from "../../../packaging/notices/bundled-packages";
import { branding } from "../../../src/shared/branding/branding";
import { buildDir, repoRoot } from "../../support/build";
import { run } from "../../support/processes";
import { eventually, useKorvane } from "../harness";
import { runSession } from "../harness/environment";

const appConfig = JSON.parse(fs.readFileSync(path.join(repoRoot, "native/app.config.json"), "utf8"));
const appId: string = appConfig.identity.identifier;
const version: string = appConfig.identity.version;

/** The values of a desktop entry's main group, by key (localised keys as `Key[xx]`). */
function desktopEntry(file: string): Map<string, string> {
  const keys = new Map<string, string>();
  let inMain = false;
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    if (line.startsWith("[")) inMain = line === "[Desktop Entry]";
    const match = /^([^#=][^=]*)=(.*)$/.exec(line);
    if (inMain && match) keys.set(match[1]!.trim(), match[2]!.trim());
  }
  return keys;
}

describe("the Debian package", () => {
  let scratch = "";
  let deb = "";
  // What lintian reports, one tag a line: every level, down to the informational, pedantic and
  // experimental tags (unhardened or unstripped programs are among them). Started once the
  // package is built.
  let lintian: Promise<string> = Promise.resolve("");
  const root = () => path.join(scratch, "root");
  const installed = (file: string) => path.join(root(), file);
  const launcher = () => installed("usr/bin/korvane");
  const unpack = () => run("dpkg-deb", ["-x", deb, root()]);

  beforeAll(async () => {
    scratch = fs.mkdtempSync(path.join(runSession().root, "package-"));
    // What `make package` does, into the scratch folder: the build's own files, stripped.
    await run("cpack", ["-G", "DEB", "-B", scratch, "--config", path.join(buildDir, "CPackConfig.cmake")], {
      timeout: 120_000,
    });
    const debs = fs.readdirSync(scratch).filter((name) => name.endsWith(".deb"));
    expect(debs).toHaveLength(1);
    deb = path.join(scratch, debs[0]!);
    lintian = run("lintian", ["-EIL", "+pedantic", "--fail-on", "none", deb], { timeout: 180_000 });
    lintian.catch(() => undefined); // awaited by its test
    await unpack();
  }, 180_000);

  afterAll(() => {
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  });

  // After the hook above: the program is started from the unpacked package.
  const korvane = useKorvane({ program: launcher });

  test("it holds the launcher, the program and its web-process module, the menu entry, the icons and the description, all under /usr", async () => {
    const files = (await run("dpkg-deb", ["--contents", deb]))
      .split("\n")
      .filter((line) => line.startsWith("-"))
      .map((line) => line.replace(/^.* \.\//, "/"));
    expect(files.sort()).toEqual(
      [
        "/usr/bin/korvane",
        "/usr/bin/korvane-shell",
        "/usr/lib/korvane/web-extensions/korvane-engine-language.so",
        `/usr/share/applications/${appId}.desktop`,
        "/usr/share/doc/korvane/changelog.gz",
        "/usr/share/doc/korvane/copyright",
        "/usr/share/man/man1/korvane.1.gz",
        "/usr/share/man/man1/korvane-shell.1.gz",
        `/usr/share/icons/hicolor/128x128/apps/${appId}.png`,
        `/usr/share/icons/hicolor/256x256/apps/${appId}.png`,
        `/usr/share/icons/hicolor/32x32/apps/${appId}.png`,
        `/usr/share/icons/hicolor/scalable/apps/${appId}.svg`,
        `/usr/share/metainfo/${appId}.metainfo.xml`,
      ].sort(),
    );

    const field = async (name: string) => (await run("dpkg-deb", ["--field", deb, name])).trim();
    expect(await field("Package")).toBe("korvane");
    expect(await field("Version")).toBe(version);
    // Found from the libraries the executables link, not kept by hand.
    const depends = await field("Depends");
    for (const library of ["libc6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libsoup-3.0-0", "libsecret-1-0"]) {
      expect(depends).toMatch(new RegExp(`(^|, )${library}( |,|$)`));
    }
    expect(depends).not.toMatch(/-dev\b|sqlite|sodium/);
    // The icons are the sizes their folders say.
    for (const size of [32, 128, 256]) {
      const icon = installed(`usr/share/icons/hicolor/${size}x${size}/apps/${appId}.png`);
      expect(await run("identify", ["-format", "%wx%h", icon])).toBe(`${size}x${size}`);
    }
  });

  test("Debian's own checks find nothing to report, and the notices follow what the program carries", async () => {
    expect((await lintian).split("\n").filter(Boolean)).toEqual([]);
    // A tag that has to stay is overridden in the package, each with the reason above it.
    const overrides = installed("usr/share/lintian/overrides/korvane");
    if (fs.existsSync(overrides)) {
      const lines = fs.readFileSync(overrides, "utf8").split("\n");
      lines.forEach((line, i) => {
        if (line.trim() && !line.startsWith("#")) expect(lines[i - 1], line).toMatch(/^#\s*\S/);
      });
    }

    // The publisher's copyright, then every package the pages' bundle holds, at its version.
    const copyright = fs.readFileSync(installed("usr/share/doc/korvane/copyright"), "utf8");
    const developer = /<developer_name>([^<]+)</.exec(
      fs.readFileSync(installed(`usr/share/metainfo/${appId}.metainfo.xml`), "utf8"),
    )![1];
    expect(copyright).toMatch(
      new RegExp(`^Files: \\*\nCopyright: \\d{4} ${developer}\nLicense: all-rights-reserved$`, "m"),
    );
    const bundled: BundledPackage[] = JSON.parse(
      fs.readFileSync(path.join(repoRoot, "dist", bundledPackagesFile), "utf8"),
    );
    for (const { name, version } of bundled) {
      expect(copyright).toContain(`Files: node_modules/${name}/*\n`);
      expect(copyright).toContain(`Comment: ${name} ${version}, bundled`);
    }
    // The changelog's entry is this version's.
    const changelog = (await run("zcat", [installed("usr/share/doc/korvane/changelog.gz")])).split("\n")[0];
    expect(changelog).toBe(`korvane (${version}) stable; urgency=medium`);
  });

  test("the manual page's ENVIRONMENT names every variable the program reads, and it asks for no X11 display", async () => {
    const page = await run("zcat", [installed("usr/share/man/man1/korvane.1.gz")]);
    const environment = /^\.SH ENVIRONMENT\n([\s\S]*?)^\.SH /m.exec(page)![1]!;
    const sources = (folder: string): string[] =>
      fs
        .readdirSync(folder, { withFileTypes: true, recursive: true })
        .filter((entry) => entry.isFile() && /\.(cpp|hpp)$/.test(entry.name))
        .map((entry) => fs.readFileSync(path.join(entry.parentPath, entry.name), "utf8"));
    const read = new Set(
      sources(path.join(repoRoot, "native/src")).flatMap((text) =>
        [...text.matchAll(/\b(?:getenv|variable)\("([A-Z_]+)"\)/g)].map((match) => match[1]!),
      ),
    );
    expect([...read]).toEqual(
      expect.arrayContaining(["DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "GDK_BACKEND"]),
    );
    for (const name of read) expect(environment, name).toMatch(new RegExp(`\\b${name}\\b`));
    expect(page).not.toMatch(/needs an X11 display/);
  });

  test("the menu entry and the description pass the desktop's validators and carry the branding", async () => {
    const entryFile = installed(`usr/share/applications/${appId}.desktop`);
    const metainfoFile = installed(`usr/share/metainfo/${appId}.metainfo.xml`);
    await run("desktop-file-validate", [entryFile]);
    await run("appstreamcli", ["validate", "--no-net", "--pedantic", metainfoFile]);

    const entry = desktopEntry(entryFile);
    expect(entry.get("Name")).toBe(branding.name.en);
    expect(entry.get("Comment")).toBe(branding.tagline.en);
    expect(entry.get("Comment[he]")).toBe(branding.tagline.he);
    expect(entry.get("Exec")).toBe("korvane");
    expect(entry.get("Icon")).toBe(appId);
    const metainfo = fs.readFileSync(metainfoFile, "utf8");
    expect(metainfo).toContain(`<summary>${branding.tagline.en}</summary>`);
    expect(metainfo).toContain(`<summary xml:lang="he">${branding.tagline.he}</summary>`);
    expect(metainfo).toContain(`<update_contact>${branding.supportEmail}</update_contact>`);
    expect(metainfo).toContain(`<release version="${version}"`);
  });

  test("the installed launcher starts the program: the main window loads its page under the entry's window class", async () => {
    const { app } = korvane;
    await app.waitShown("main");
    await app.switchTo("main");
    await eventually("the sign-in screen", () =>
      app.execute<boolean>(
        `return document.readyState === "complete" && !!document.querySelector("form.sign-in-card");`,
      ),
    );
    // The program that runs is the unpacked one, not the build's.
    expect(fs.realpathSync(`/proc/${app.pid}/exe`)).toBe(installed("usr/bin/korvane-shell"));

    const main = (await app.x11Windows()).find((w) => w.label === "main")!;
    const wmClass = await run("xprop", ["-id", main.id, "WM_CLASS"]);
    const entry = desktopEntry(installed(`usr/share/applications/${appId}.desktop`));
    expect(wmClass).toContain(`"${entry.get("StartupWMClass")}"`);
  });

  test("start at login names the installed launcher, and the entry outlasts an upgrade", async () => {
    const { app, home } = korvane;
    await app.switchTo("main");
    await app.invoke("autostart.enable");
    const file = path.join(home.env.XDG_CONFIG_HOME!, "autostart", `${appId}.desktop`);
    expect(desktopEntry(file).get("Exec")).toBe(launcher());
    // Skipped by the session once the package is removed.
    expect(desktopEntry(file).get("TryExec")).toBe(launcher());

    // An upgrade puts the new files in the same places; the entry still starts the program.
    await unpack();
    const again = await korvane.restart();
    await again.waitShown("main");
    await again.switchTo("main");
    expect(await again.invoke("autostart.is_enabled")).toBe(true);
    expect(desktopEntry(file).get("Exec")).toBe(launcher());
  });
});
