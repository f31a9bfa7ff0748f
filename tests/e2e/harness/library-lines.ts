// What GLib, GTK and WebKit warn of on a start's standard error, but for what the test
// desktop itself causes.
import { type KnownLine, unexplainedLibraryLines } from "../../support/library-warnings";
import { testDesktop } from "./environment";

/** Lines that come from the test desktop, not from the program: each exactly as written, with why. */
export const knownOnThisDesktop: readonly KnownLine[] =
  testDesktop === "weston"
    ? [
        {
          program: "WebKitWebProcess",
          domain: "Gdk",
          level: "CRITICAL",
          message: "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed",
          reason:
            "headless Weston offers no keyboard, so the web process's display has no seat to take one from; under Xvfb, which has a keyboard, the line never comes",
        },
      ]
    : [];

/** The GLib, GTK and WebKit warnings and critical warnings in `stderr` that the test desktop does not explain. */
export function libraryComplaints(stderr: string): string[] {
  return unexplainedLibraryLines(stderr, knownOnThisDesktop);
}
