#pragma once
// What an older system tray (XEmbed) on the test session's display shows. Apart
// from the tests: Xlib's macros clash with GoogleTest's names.
namespace korvane::testing {

// A tray has taken the default screen's tray selection.
bool system_tray_owned();
// One of this process's windows is a plug that a tray has embedded: a tray icon.
bool an_embedded_plug();

}  // namespace korvane::testing
