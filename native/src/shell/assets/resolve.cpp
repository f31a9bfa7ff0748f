/*
 * Maps a request path to the embedded entry that answers it, trying likely file names for the path
 * and falling back to index.html.
 */
#include "shell/assets/resolve.hpp"

#include <glib.h>

#include "korvane/glib_owners.hpp"

namespace korvane::shell::assets {

std::string normalize_request_path(std::string_view raw_path) {
  auto end = raw_path.find_first_of("?#");
  std::string path(raw_path.substr(0, end));
  // A malformed escape leaves the path as it came; it will then match nothing.
  if (GCharPtr decoded{g_uri_unescape_string(path.c_str(), nullptr)}) path = decoded.get();
  if (path.ends_with('/')) path.pop_back();
  if (path.starts_with('/')) path.erase(0, 1);
  // Example: "/hub/?x=1" becomes "hub"; "/" becomes empty and so "index.html".
  return path.empty() ? std::string("index.html") : path;
}

const AssetEntry* resolve_request(const AssetTable& table, std::string_view raw_path) {
  auto path = normalize_request_path(raw_path);
  for (const auto& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const auto* entry = table.find(candidate)) return entry;
  }
  // Any path that matches none of the candidates is served index.html.
  return table.find("index.html");
}

bool wants_security_policy(const AssetEntry& entry) {
  return entry.path.ends_with(".html");
}

}  // namespace korvane::shell::assets
