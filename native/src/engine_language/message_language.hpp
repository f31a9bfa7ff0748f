#pragma once
// Shared by the shell and its module in the web process: how the shell tells the web
// process the language of the engine's own texts, and that language as gettext reads it.
#include <string>
#include <string_view>

namespace korvane::engine_language {

// The message the shell sends every web process; its parameter is a language tag ("he-IL").
inline constexpr const char* kMessageName = "korvane.engine-language";

// The module's file name, and its folder relative to the folder of the program that loads it
// (the same in the build folder and once installed: bin/ beside lib/korvane/web-extensions).
inline constexpr std::string_view kModuleFolder = "../lib/korvane/web-extensions";

// A language tag as gettext's LANGUAGE list: the language with its region, then the
// language alone ("he-IL" -> "he_IL:he", "en" -> "en").
inline std::string message_language(std::string_view tag) {
  auto hyphen = tag.find('-');
  if (hyphen == std::string_view::npos) return std::string(tag);
  std::string language(tag.substr(0, hyphen));
  std::string with_region = language + "_" + std::string(tag.substr(hyphen + 1));
  return with_region + ":" + language;
}

}  // namespace korvane::engine_language
