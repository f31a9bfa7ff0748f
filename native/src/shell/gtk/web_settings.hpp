#pragma once
// The web settings every Korvane view has. Header-only, so that the bench's engine floor,
// a bare WebKitGTK program built apart, gets exactly the same ones.
#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include "korvane/glib_owners.hpp"

namespace korvane::shell::gtk {

using WebKitFeatureListPtr = std::unique_ptr<WebKitFeatureList, GRelease<webkit_feature_list_unref>>;

// Turns one of WebKit's runtime features off, if this WebKit has it.
inline void disable_feature(WebKitSettings* settings, std::string_view identifier) {
  WebKitFeatureListPtr features(webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
    if (identifier == webkit_feature_get_identifier(feature))
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
}

using WebKitMemoryPressureSettingsPtr =
    std::unique_ptr<WebKitMemoryPressureSettings, GRelease<webkit_memory_pressure_settings_free>>;

// Through a steady day's load the web process grew by tens of MiB an hour in native memory:
// the engine's caches, and garbage its collector does not hurry to reclaim (it counts only its
// own heap, not what a closed alert's DOM still holds), while releasing them brought it back
// near its size after start-up. Past these marks of its private anonymous memory the engine
// itself releases its caches and, past the second, its compiled code and hurries the
// collector. Signed in with every window shown our pages hold about 75-95 MiB; the marks sit
// above that, since the engine checks every 30 s and each release above the second mark
// costs CPU. Nothing is ever killed (no kill mark).
inline constexpr unsigned kWebProcessMemoryLimitMiB = 160;
inline constexpr double kReleaseCachesFraction = 0.625;  // 100 MiB
inline constexpr double kHurryCollectorFraction = 0.75;  // 120 MiB
static_assert(0 < kReleaseCachesFraction && kReleaseCachesFraction < kHurryCollectorFraction &&
              kHurryCollectorFraction < 1);

inline WebKitMemoryPressureSettingsPtr korvane_memory_pressure_settings() {
  WebKitMemoryPressureSettingsPtr settings(webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(settings.get(), kWebProcessMemoryLimitMiB);
  // WebKit keeps the first mark below the second at every step and refuses (with a
  // critical warning) a value that would cross it: the second goes up from its default
  // (0.5) before the first goes past that default.
  webkit_memory_pressure_settings_set_strict_threshold(settings.get(), kHurryCollectorFraction);
  webkit_memory_pressure_settings_set_conservative_threshold(settings.get(), kReleaseCachesFraction);
  return settings;
}

inline GObjectPtr<WebKitSettings> korvane_web_settings(bool console_to_stdout) {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-write-console-messages-to-stdout",
      console_to_stdout ? TRUE : FALSE, "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
      nullptr));
  // Pages in hidden windows keep their timers at full pace: the hub lives in one,
  // and its heartbeat, socket pings and reconnection run on timers.
  disable_feature(settings.get(), "HiddenPageDOMTimerThrottling");
  return settings;
}

}  // namespace korvane::shell::gtk
