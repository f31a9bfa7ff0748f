// The gallery: one window in both locales and both themes, switched through the
// hub in the running program, saved as test-results/gallery/<name>-<locale>-<theme>.png.
import type { Locale } from "../../../src/shared/model";
import type { AppearancePrefs } from "../../../src/shared/theme";
import { widgetKinds } from "../../../src/shared/widgets/kinds";
import { eventually } from "../../support/wait";
import { type AccessibilityFinding, accessibilityFindings, describeFindings } from "./accessibility";
import { desktopAllows, galleryRoot, testDesktop } from "./environment";
import type { Korvane } from "./korvane";
import { areaOf, parkPointer, windowsOver } from "./stacking";

export { galleryRoot };

export type GalleryTheme = "light" | "dark";

// The Weston run shows what the desktop does with the windows, which the language and
// theme do not change: one of each there (the last of the full run's, which flows
// that go on from the gallery's end expect).
const underWeston = testDesktop === "weston";
export const galleryLocales: readonly Locale[] = underWeston ? ["en"] : ["he", "en"];
export const galleryThemes: readonly GalleryTheme[] = underWeston ? ["dark"] : ["light", "dark"];

export interface GalleryOptions {
  /**
   * The page marks its root with the hub's theme (default true). The alert
   * page follows the system instead: pass false and only the locale is awaited.
   */
  followsTheme?: boolean;
  /**
   * Switches the widgets off while the pictures are taken (default: unless
   * `label` is a widget's). A widget stays above other windows, and the X
   * server's picture of a window shows what lies on top of it.
   */
  hideWidgets?: boolean;
  /** Runs in the window's page after each switch, before its picture (open a menu, fill a field). */
  prepare?(locale: Locale, theme: GalleryTheme): Promise<void>;
  /**
   * Several pictures in each locale and theme, one per scene, in order, after
   * `prepare`: <name>-<scene>-<locale>-<theme>.png. Cheaper than a run per
   * scene, which would switch locale, theme and the widgets each time.
   */
  scenes?: readonly GalleryScene[];
  /**
   * Runs after each locale and theme's pictures, before the next switch: puts back
   * what `prepare` took away that the switch needs (a server taken away, say).
   */
  restore?(locale: Locale, theme: GalleryTheme): Promise<void>;
}

/** One picture of a window among several in the same locale and theme (a size, a scroll position). */
export interface GalleryScene {
  name: string;
  /** Puts the window in this scene and waits until it shows it. */
  prepare(locale: Locale, theme: GalleryTheme): Promise<void>;
}

// Resolves once the page shows the locale (and theme), its fonts are in and two frames have been painted.
const settledScript = `
const [locale, theme, done] = arguments;
const root = document.documentElement;
if (root.lang !== locale || (theme !== null && root.dataset.theme !== theme)) { done(false); return; }
document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));
`;

// Null once nothing in the page is hovered and no transition runs where it is drawn (a
// hover's colour fading out); else what is hovered or moving. (Content skipped until it is
// scrolled to never runs its transitions to their end.)
const unhoveredScript = `
const name = (el) => el ? el.tagName.toLowerCase() + (el.className && typeof el.className === "string" ? "." + el.className.trim().replace(/\\s+/g, ".") : "") : "?";
const hovered = [...document.querySelectorAll(":hover")].map(name);
const moving = document.getAnimations()
  .filter((a) => a instanceof CSSTransition && a.effect?.target?.checkVisibility({ contentVisibilityAuto: true }))
  .map((a) => name(a.effect.target) + " " + a.transitionProperty);
return hovered.length + moving.length === 0 ? null : "hovered: " + hovered.join(" > ") + "; moving: " + moving.join(", ");
`;

/** The pointer off window `id` (of `label`): nothing in it hovered, no tooltip. */
async function pointerOff(app: Korvane, label: string, id: string): Promise<void> {
  if (!desktopAllows.pointer) return;
  await parkPointer(await areaOf(id));
  await eventually(`${label} without a hovered element`, async () => {
    const left = await app.execute<string | null>(unhoveredScript);
    if (left === null) return true;
    throw new Error(left);
  });
}

/**
 * Readies window `id` (of `label`) for its picture: the pointer off it, and no
 * other window over it. Fails naming what still covers it.
 */
async function clearView(app: Korvane, label: string, id: string): Promise<void> {
  await pointerOff(app, label, id);
  await eventually(
    `nothing over ${label}`,
    async () => {
      const over = await windowsOver(id);
      if (over.length === 0) return true;
      throw new Error(`windows over ${label}:\n${over.map((w) => w.what).join("\n")}`);
    },
    { timeout: 10_000 },
  );
}

/** The failure of a picture whose window is gone, naming what the X server has of the program. */
async function notOnScreen(app: Korvane, label: string): Promise<Error> {
  const windows = await app.x11Windows();
  const seen = windows.map((w) => `${w.label} ${w.id} ${w.viewable ? "shown" : "hidden"}`).join(", ");
  return new Error(`${label} is not on screen for the gallery (the program's windows: ${seen || "none"})`);
}

/**
 * Saves the window `label` (on screen already) in each locale and theme; gives
 * the files. The hub's locale and appearance are put back afterwards. Each picture's
 * page is checked for accessibility as it stands (harness/accessibility.ts): once
 * every picture is taken, the findings of all of them fail the call.
 */
export async function galleryShots(
  app: Korvane,
  label: string,
  name: string,
  options: GalleryOptions = {},
): Promise<string[]> {
  const {
    followsTheme = true,
    prepare,
    scenes,
    restore,
    hideWidgets = !label.startsWith("widget"),
  } = options;
  const before = await app.hubState();
  const files: string[] = [];
  const findings = new Map<string, AccessibilityFinding[]>();
  try {
    if (hideWidgets) {
      const off = Object.fromEntries(widgetKinds.map((kind) => [kind, { enabled: false }]));
      await app.hubCall("setWidgets", off);
      await eventually("the widgets to go", async () =>
        (await app.shownLabels()).every((shown) => !shown.startsWith("widget")),
      );
    }
    for (const locale of galleryLocales) {
      for (const theme of galleryThemes) {
        await app.hubCall("setLocale", locale);
        await app.hubCall("setAppearance", { theme } satisfies Partial<AppearancePrefs>);
        await app.switchTo(label);
        await eventually(`${label} in ${locale}, ${theme}`, () =>
          app.executeAsync<boolean>(settledScript, locale, followsTheme ? theme : null),
        );
        await prepare?.(locale, theme);
        for (const scene of scenes ?? [null]) {
          await scene?.prepare(locale, theme);
          const shot = scene ? `${name}-${scene.name}` : name;
          const window = await app.shownWindow(label);
          if (!window) throw await notOnScreen(app, label);
          await clearView(app, label, window.id);
          const file = await app.screenshotInto(galleryRoot, label, `${shot}-${locale}-${theme}`);
          if (!file) throw await notOnScreen(app, label);
          // What came up while the picture was taken is in it.
          const over = await windowsOver(window.id);
          if (over.length > 0) {
            throw new Error(
              `${file} shows other windows over ${label}:\n${over.map((w) => w.what).join("\n")}`,
            );
          }
          files.push(file);
          // The page is checked as pictured: a hover that came up after the picture
          // (once, the command field's) would change the colours the check reads.
          await pointerOff(app, label, window.id);
          findings.set(`${shot}-${locale}-${theme}`, await accessibilityFindings(app));
        }
        await restore?.(locale, theme);
      }
    }
  } finally {
    await app.hubCall("setLocale", before.locale).catch(() => undefined);
    await app.hubCall("setAppearance", before.appearance).catch(() => undefined);
    if (hideWidgets) await app.hubCall("setWidgets", before.widgets).catch(() => undefined);
  }
  const found = describeFindings(findings);
  if (found !== "") throw new Error(`accessibility findings in the gallery:\n${found}`);
  return files;
}
