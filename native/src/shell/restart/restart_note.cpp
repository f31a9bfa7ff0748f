/*
 * Writes a RestartNote as semicolon-separated name=value fields, each value a comma-separated
 * list, and reads such text back strictly. Decoding takes the fields in any order. It rejects a
 * field without '=', an unknown name, a number out of its range and a bad label, and it needs a
 * wait field and at least one end. A repeated list field appends to its list, and a repeated wait
 * keeps the last value.
 */
#include "shell/restart/restart_note.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

namespace korvane::shell {
namespace {

// Empty text gives no parts, and any other text gives one part more than it has separators, so
// "a,,b" has an empty middle part and a trailing separator gives an empty last part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  for (std::size_t start = 0;;) {
    auto end = text.find(separator, start);
    // When end is npos, the count end - start is huge and substr clamps it to the rest of the
    // text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

template <class T>
std::string join(const std::vector<T>& items, auto text_of) {
  std::string out;
  // A comma goes before an item only once out holds text; an empty list gives an empty string.
  for (const auto& item : items) out += (out.empty() ? "" : ",") + text_of(item);
  return out;
}

// A whole decimal number from 0 to `most`.
bool read_number(std::string_view text, std::int64_t most, std::int64_t& out) {
  // The number must fill the whole text, so "12x", " 12" and "" fail; "-5" parses but fails the
  // range check.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0 && out <= most;
}

template <class T>
bool read_numbers(std::string_view text, std::int64_t most, std::vector<T>& out) {
  for (auto part : split(text, ',')) {
    std::int64_t number = 0;
    if (!read_number(part, most, number)) return false;
    // The conversion stays in range because each caller's `most` is the largest value its T can
    // hold.
    out.push_back(T(number));
  }
  return true;
}

constexpr auto kMostMilliseconds = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMostProcessId = std::numeric_limits<int>::max();

// A window label: lower-case letters, digits and '-'.
bool is_label(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

}  // namespace

std::string encode_restart_note(const RestartNote& note) {
  auto ms = [](std::chrono::milliseconds t) { return std::to_string(t.count()); };
  return "ends=" + join(note.ends, ms) + ";shown=" + join(note.shown, [](const std::string& s) { return s; }) +
         ";helpers=" + join(note.helpers, [](int pid) { return std::to_string(pid); }) + ";wait=" + ms(note.wait);
}

std::optional<RestartNote> decode_restart_note(std::string_view text) {
  RestartNote note;
  bool has_wait = false;
  for (auto field : split(text, ';')) {
    auto equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto name = field.substr(0, equals);
    auto value = field.substr(equals + 1);
    if (name == "ends") {
      if (!read_numbers(value, kMostMilliseconds, note.ends)) return std::nullopt;
    } else if (name == "helpers") {
      if (!read_numbers(value, kMostProcessId, note.helpers)) return std::nullopt;
    } else if (name == "shown") {
      // An empty shown value gives no labels, so a note with no windows decodes; an empty label
      // between two commas fails is_label.
      for (auto label : split(value, ',')) {
        if (!is_label(label)) return std::nullopt;
        note.shown.emplace_back(label);
      }
    } else if (name == "wait") {
      std::int64_t count = 0;
      if (!read_number(value, kMostMilliseconds, count)) return std::nullopt;
      note.wait = std::chrono::milliseconds(count);
      has_wait = true;
    } else {
      return std::nullopt;
    }
  }
  // For example, "ends=1200;wait=0" decodes, while "ends=;wait=0" (no ends) or a note without a
  // wait gives none.
  if (!has_wait || note.ends.empty()) return std::nullopt;
  return note;
}

}  // namespace korvane::shell
