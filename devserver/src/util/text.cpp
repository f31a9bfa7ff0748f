/*
 * UTF-8 text helpers built on byte tests and GLib's Unicode functions. Counting and truncation
 * look only at lead bytes, trim and fold_case decode code points and stop or fall back on invalid
 * UTF-8, and the rest are plain byte searches.
 */
#include "util/text.hpp"

#include <glib.h>

#include "korvane/glib_owners.hpp"

namespace devserver {

size_t code_points(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so each lead byte, valid or
    // not, is one code point.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string trim(std::string_view s) {
  // Walks by code point so non-breaking and other Unicode spaces count too.
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  while (begin < end) {
    gunichar c = g_utf8_get_char_validated(begin, end - begin);
    // -1 marks an invalid sequence and -2 an incomplete one; either ends the trim there, leaving
    // those bytes in place.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || !g_unichar_isspace(c)) break;
    begin = g_utf8_next_char(begin);
  }
  while (end > begin) {
    const char* prev = g_utf8_find_prev_char(begin, end);
    if (!prev) break;
    gunichar c = g_utf8_get_char_validated(prev, end - prev);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || !g_unichar_isspace(c)) break;
    end = prev;
  }
  return std::string(begin, end);
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string fold_case(std::string_view s) {
  // g_utf8_strdown needs valid UTF-8, so invalid text is lowered in ASCII only.
  if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return ascii_lower(s);
  korvane::GCharPtr lower(g_utf8_strdown(s.data(), static_cast<gssize>(s.size())));
  return lower.get();
}

bool contains_hebrew(std::string_view s) {
  // Hebrew letters are U+05D0..U+05EA: UTF-8 0xD7 0x90..0xAA.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    auto a = static_cast<unsigned char>(s[i]);
    auto b = static_cast<unsigned char>(s[i + 1]);
    if (a == 0xD7 && b >= 0x90 && b <= 0xAA) return true;
  }
  return false;
}

std::vector<std::string> split_lines(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  // A trailing newline yields a final empty line and empty input yields one empty line: "a",
  // newline, "b", newline gives "a", "b" and "". A carriage return stays part of its line.
  while (start <= s.size()) {
    size_t nl = s.find('\n', start);
    std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  // substr clamps to the text, so a prefix longer than s simply fails to compare equal.
  return s.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

bool contains_any(std::string_view s, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (contains(s, w)) return true;
  }
  return false;
}

std::string truncate_code_points(std::string_view s, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts before the (n+1)th lead byte: "héllo" with n = 2 gives "hé", three bytes.
      if (count == n) return std::string(s.substr(0, i));
      ++count;
    }
  }
  return std::string(s);
}

}  // namespace devserver
