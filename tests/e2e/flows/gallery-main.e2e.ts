// The main window in both languages and both themes, signed in against the
// stand-in server: test-results/gallery/main-window-<locale>-<theme>.png. Beside
// the pictures, what a look at them checks: right to left in Hebrew, and no
// light card on the dark theme (nor a dark one on the light theme).
import { describe, expect, test } from "vitest";
import { eventually, galleryShots, useKorvane } from "../harness";

// The relative luminance of each card's background and of the page's text, 0 (black) to 1 (white).
const looksScript = `
const luminance = (colour) => {
  const [r, g, b] = colour.match(/[\\d.]+/g).slice(0, 3).map((v) => Number(v) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
return {
  dir: document.documentElement.dir,
  cards: [...document.querySelectorAll(".card")].map((c) => luminance(getComputedStyle(c).backgroundColor)),
  text: luminance(getComputedStyle(document.body).color),
};
`;

describe("gallery: the main window", () => {
  const korvane = useKorvane({ signedIn: true });

  test("is pictured in Hebrew and English, light and dark", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await eventually("the hub to sign in", async () => (await app.hubState()).paired);
    await app.invoke("open_window", { label: "main" });
    await app.waitShown("main");
    const files = await galleryShots(app, "main", "main-window", {
      prepare: async (locale, theme) => {
        // The engine's own formats (a date-time field's order, Intl) follow the page's language.
        await eventually(
          "the engine's language",
          async () =>
            (await app.execute<string>("return navigator.language;")) ===
            (locale === "he" ? "he-IL" : "en-GB"),
        );
        const looks = await app.execute<{ dir: string; cards: number[]; text: number }>(looksScript);
        expect(looks.dir).toBe(locale === "he" ? "rtl" : "ltr");
        expect(looks.cards.length).toBeGreaterThan(0);
        for (const card of looks.cards) {
          if (theme === "dark") expect(card).toBeLessThan(0.3);
          else expect(card).toBeGreaterThan(0.7);
        }
        expect(theme === "dark" ? looks.text > 0.7 : looks.text < 0.3).toBe(true);
      },
    });
    expect(files.map((f) => f.replace(/^.*\//, ""))).toEqual([
      "main-window-he-light.png",
      "main-window-he-dark.png",
      "main-window-en-light.png",
      "main-window-en-dark.png",
    ]);
  });
});
