// The main window (its shell and the kit it shows) in both languages and both themes, signed in against
// the stand-in server: test-results/gallery/main-window-<locale>-<theme>.png.
import { describe, expect, test } from "vitest";
import { eventually, galleryShots, useKorvane } from "../harness";

describe("gallery: the main window", () => {
  const korvane = useKorvane({ signedIn: true });

  test("is pictured in Hebrew and English, light and dark", async () => {
    const { app } = korvane;
    await app.switchTo("main");
    await eventually("the hub to sign in", async () => (await app.hubState()).paired);
    await app.invoke("open_window", { label: "main" });
    await app.waitShown("main");
    const files = await galleryShots(app, "main", "main-window", {
      prepare: async (locale) => {
        const dir = await app.execute<string>("return document.documentElement.dir;");
        expect(dir).toBe(locale === "he" ? "rtl" : "ltr");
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
