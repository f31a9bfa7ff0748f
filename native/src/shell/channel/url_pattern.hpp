#pragma once
// URL patterns of a service's scope: "scheme://host:port/path", where '*' in host,
// port or path stands for any text. A pattern without a port admits only URLs
// without one; a pattern without a path admits every path.
#include <string_view>

namespace korvane::shell::channel {

bool url_matches_pattern(std::string_view url, std::string_view pattern);

// True when `pattern` is well formed (the generator refuses other patterns).
bool is_valid_url_pattern(std::string_view pattern);

// '*' matches any run of characters, everything else itself.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace korvane::shell::channel
