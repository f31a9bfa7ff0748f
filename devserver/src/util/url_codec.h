#pragma once
// Percent-decoding of path segments and form-encoded queries.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Nothing when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view s, bool plusIsSpace);
// "/a/b%2Fc" -> {"a", "b/c"}; nothing when a segment is malformed.
std::optional<std::vector<std::string>> splitPath(std::string_view encodedPath);
// "a=1&b=x+y" -> {a: "1", b: "x y"}; the first of repeated names wins.
std::map<std::string, std::string> parseQuery(std::string_view encodedQuery);
std::string percentEncode(std::string_view s);

}  // namespace devserver
