#pragma once
// From a request path of the custom scheme to the embedded entry that answers it.
#include <string>
#include <string_view>

#include "shell/assets/asset_table.hpp"

namespace korvane::shell::assets {

// The path part of a request, as the page asked for it: "/hub", "/widget.html?kind=today",
// "/assets/a%20b.js". Drops the query and fragment, percent-decodes, and strips one
// trailing and one leading "/". An empty result stands for "index.html".
std::string normalize_request_path(std::string_view raw_path);

// Tries the path, then path + ".html", then path + "/index.html", then "index.html".
// Null only when the table has no "index.html" either.
const AssetEntry* resolve_request(const AssetTable& table, std::string_view raw_path);

// The policy header goes with ".html" responses only.
bool wants_security_policy(const AssetEntry& entry);

}  // namespace korvane::shell::assets
