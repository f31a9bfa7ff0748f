/*
 * Builds the custom scheme's answer to one request: it checks the origin, resolves the path to an
 * embedded entry, decompresses it and adds the content security policy header to HTML pages.
 */
#include "shell/assets/asset_response.hpp"

#include "shell/assets/resolve.hpp"
#include "shell/channel/origin.hpp"

namespace korvane::shell::assets {

Result<AssetResponse> respond_to(const AssetTable& table, std::string_view content_security_policy,
                                 std::string_view uri) {
  if (!channel::is_app_page(uri)) return Error{"no such page: " + std::string(uri)};
  // The origin prefix is cut off; the rest is the raw path.
  const auto* entry = resolve_request(table, uri.substr(channel::kOrigin.size()));
  // resolve_request falls back to index.html, so null means the table lacks even that.
  if (entry == nullptr) return Error{"the embedded pages are missing"};
  auto bytes = decompress(*entry);
  if (!bytes) return bytes.error();
  AssetResponse response{std::string(entry->path), std::string(entry->content_type), {}, std::move(*bytes)};
  if (wants_security_policy(*entry)) {
    response.headers.emplace_back("Content-Security-Policy", std::string(content_security_policy));
  }
  return response;
}

}  // namespace korvane::shell::assets
