/*
 * Matches URLs against scope patterns. `split_pattern` cuts a pattern into scheme, host, optional
 * port and optional path. `url_matches_pattern` parses the URL with GLib and glob-matches each
 * part. Scheme and host are lowercased on both sides first; port and path are compared as given.
 */
#include "shell/channel/url_pattern.hpp"

#include <glib.h>

#include <optional>
#include <string>

#include "korvane/glib_owners.hpp"

namespace korvane::shell::channel {
namespace {

struct PatternParts {
  std::string scheme;
  std::string host;
  std::optional<std::string> port;
  std::optional<std::string> path;
};

std::optional<PatternParts> split_pattern(std::string_view pattern) {
  auto scheme_end = pattern.find("://");
  // A pattern needs "://" after a non-empty scheme; "://h" and "h/x" are rejected.
  if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
  PatternParts parts;
  parts.scheme = std::string(pattern.substr(0, scheme_end));
  auto rest = pattern.substr(scheme_end + 3);
  auto path_start = rest.find('/');
  auto authority = rest.substr(0, path_start);
  if (path_start != std::string_view::npos) parts.path = std::string(rest.substr(path_start));
  auto colon = authority.rfind(':');
  if (colon != std::string_view::npos) {
    parts.port = std::string(authority.substr(colon + 1));
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  parts.host = std::string(authority);
  return parts;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

}  // namespace

// For "a*c" against "abbc", the star first matches nothing. Each mismatch then restarts just after
// the star, with the star taking one more character, until the final 'c' lines up with the text's
// last 'c'.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point: linear enough for short patterns.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Only the latest star is retried; an earlier star keeps what it has already taken.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool is_valid_url_pattern(std::string_view pattern) {
  return split_pattern(pattern).has_value();
}

bool url_matches_pattern(std::string_view url, std::string_view pattern) {
  auto parts = split_pattern(pattern);
  if (!parts) return false;
  std::string url_text(url);
  // A URL that GLib cannot parse never matches.
  GUriPtr uri(g_uri_parse(url_text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
  if (!uri) return false;
  const char* host = g_uri_get_host(uri.get());
  // URLs with no host or an empty host never match any pattern.
  if (host == nullptr || *host == '\0') return false;
  if (!glob_match(lower(parts->scheme), lower(g_uri_get_scheme(uri.get())))) return false;
  if (!glob_match(lower(parts->host), lower(host))) return false;
  // `g_uri_get_port` gives -1 when the URL states no port.
  int port = g_uri_get_port(uri.get());
  if (parts->port) {
    if (*parts->port != "*" && (port < 0 || !glob_match(*parts->port, std::to_string(port)))) return false;
  } else if (port >= 0) {
    return false;
  }
  if (parts->path) {
    const char* path = g_uri_get_path(uri.get());
    if (!glob_match(*parts->path, path != nullptr && *path != '\0' ? path : "/")) return false;
  }
  return true;
}

}  // namespace korvane::shell::channel
