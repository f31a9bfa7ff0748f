/*
 * Registers the single `set_language` operation. It checks the page's value with `is_language_tag`
 * and hands it to the engine shared by all pages. The check covers the tag's shape only, not
 * whether the language exists.
 */
#include "shell/services/webview/webview_service.hpp"

#include <algorithm>

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"

namespace korvane::shell::services {

namespace {
constexpr std::string_view kSetLanguage = "webview.set_language";

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

bool is_language_tag(std::string_view tag) {
  // "e" is too short and "1a" starts with a digit, so both fail. "he-IL" passes, and so does
  // "en--", because only the characters are checked.
  if (tag.size() < 2 || tag.size() > 35 || !is_ascii_letter(tag.front())) return false;
  return std::all_of(tag.begin(), tag.end(),
                     [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '-'; });
}

WebViewService::WebViewService() {
  operations_["set_language"] = [](channel::OperationCall& call) {
    auto language = channel::string_argument(call.args, kSetLanguage, "language");
    // The whole error is passed on here rather than only its message.
    if (!language) return call.reply.reject(language.error());
    if (!is_language_tag(*language)) {
      return call.reply.reject(
          channel::invalid_arguments_error(kSetLanguage, "language", "a language tag (\"he-IL\")"));
    }
    call.app.set_engine_language(*language);
    call.reply.resolve(nullptr);
  };
}

}  // namespace korvane::shell::services
