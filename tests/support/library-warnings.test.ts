import { describe, expect, it } from "vitest";
import { type KnownLine, libraryLines, unexplainedLibraryLines } from "./library-warnings";

const stderr = [
  "",
  "** (zelto-desktop:20418): CRITICAL **: 18:28:20.501: void webkit_memory_pressure_settings_set_conservative_threshold(WebKitMemoryPressureSettings *, gdouble): assertion 'value < settings->configuration.strictThresholdFraction' failed",
  "(WebKitWebProcess:13824): Gdk-CRITICAL **: 18:36:40.953: gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed",
  "(korvane-shell:77): GLib-GIO-WARNING **: 10:00:00.000: Error creating proxy",
  "(korvane-shell:77): Gtk-WARNING **: cannot open display: :9",
  '(korvane-shell:77): Gtk-Message: 10:00:00.000: Failed to load module "canberra-gtk-module"',
  'korvane: the web process of "main" ended (reason 0); reloading the page in 0 ms',
  "korvane://localhost/assets/hub.js:1:15008: CONSOLE WARNING the hub is slow",
  "** (korvane-shell:77): ERROR **: 10:00:00.000: readPIDFromPeer: Unexpected short read from PID socket",
].join("\n");

describe("library lines", () => {
  it("reads warnings and critical warnings in both of GLib's forms, with and without the time, and nothing else", () => {
    expect(
      libraryLines(stderr).map(({ program, domain, level, message }) => [program, domain, level, message]),
    ).toEqual([
      [
        "zelto-desktop",
        null,
        "CRITICAL",
        "void webkit_memory_pressure_settings_set_conservative_threshold(WebKitMemoryPressureSettings *, gdouble): assertion 'value < settings->configuration.strictThresholdFraction' failed",
      ],
      ["WebKitWebProcess", "Gdk", "CRITICAL", "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed"],
      ["korvane-shell", "GLib-GIO", "WARNING", "Error creating proxy"],
      ["korvane-shell", "Gtk", "WARNING", "cannot open display: :9"],
    ]);
  });

  it("lets through only a line a rule names exactly", () => {
    const keyboard: KnownLine = {
      program: "WebKitWebProcess",
      domain: "Gdk",
      level: "CRITICAL",
      message: "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed",
      reason: "a desktop without a keyboard",
    };
    const unexplained = unexplainedLibraryLines(stderr, [keyboard]);
    expect(unexplained).toHaveLength(3);
    expect(unexplained.join("\n")).not.toContain("gdk_seat_get_keyboard");
    for (const near of [
      { ...keyboard, program: "korvane-shell" },
      { ...keyboard, domain: "Gtk" },
      { ...keyboard, level: "WARNING" as const },
      { ...keyboard, message: "gdk_seat_get_keyboard" },
    ])
      expect(unexplainedLibraryLines(stderr, [near])).toHaveLength(4);
  });
});
