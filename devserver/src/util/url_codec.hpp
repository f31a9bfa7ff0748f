#pragma once
// Percent-decoding of path segments and form-encoded queries.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Nothing when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view s, bool plus_is_space);
// "/a/b%2Fc" -> {"a", "b/c"}; nothing when a segment is malformed.
std::optional<std::vector<std::string>> split_path(std::string_view encoded_path);
// "a=1&b=x+y" -> {a: "1", b: "x y"}; the first of repeated names wins.
std::map<std::string, std::string> parse_query(std::string_view encoded_query);
std::string percent_encode(std::string_view s);

}  // namespace devserver
