/*
 * Decodes and encodes URL pieces. split_path splits the raw path on slashes before decoding, so an
 * escaped slash stays inside its segment, and parse_query splits on & and = before decoding with +
 * read as a space. percent_encode keeps only unreserved ASCII characters.
 */
#include "util/url_codec.hpp"

namespace devserver {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view s, bool plus_is_space) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '%') {
      // A % needs two more characters after it; "%4" at the end or "%zz" makes the whole text
      // invalid.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // The decoded byte is not checked as UTF-8; "%00" yields a NUL byte.
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::vector<std::string>> split_path(std::string_view encoded_path) {
  std::vector<std::string> segments;
  size_t pos = 0;
  while (pos < encoded_path.size()) {
    // Empty segments from leading, trailing or doubled slashes are dropped: "//a//b/" gives "a"
    // and "b".
    if (encoded_path[pos] == '/') {
      ++pos;
      continue;
    }
    size_t end = encoded_path.find('/', pos);
    if (end == std::string_view::npos) end = encoded_path.size();
    auto decoded = percent_decode(encoded_path.substr(pos, end - pos), false);
    if (!decoded) return std::nullopt;
    segments.push_back(std::move(*decoded));
    pos = end;
  }
  return segments;
}

std::map<std::string, std::string> parse_query(std::string_view q) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  while (pos <= q.size() && !q.empty()) {
    size_t amp = q.find('&', pos);
    if (amp == std::string_view::npos) amp = q.size();
    std::string_view pair = q.substr(pos, amp - pos);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      auto name = percent_decode(pair.substr(0, eq), true);
      // A name without = gets an empty value; a pair whose name or value has a bad escape is
      // dropped without failing the query.
      auto value = percent_decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1), true);
      if (name && value) out.emplace(std::move(*name), std::move(*value));
    }
    pos = amp + 1;
    if (amp == q.size()) break;
  }
  return out;
}

std::string percent_encode(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // Upper-case hex of each byte; a space becomes %20, never +.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace devserver
