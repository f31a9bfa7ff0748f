#pragma once
// What the custom scheme answers for one request URI.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/assets/asset_table.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::assets {

struct AssetResponse {
  std::string path;  // the entry served
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The embedded entry for a URI of the application's origin, with the content
// security policy on pages; an error for any other origin.
Result<AssetResponse> respond_to(const AssetTable& table, std::string_view content_security_policy,
                                 std::string_view uri);

}  // namespace korvane::shell::assets
