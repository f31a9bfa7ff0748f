#pragma once
// Serves the embedded pages from the application's own scheme, with the content
// security policy on every page (".html") response.
#include <webkit2/webkit2.h>

#include <string>

#include "shell/assets/asset_table.hpp"

namespace korvane::shell::gtk {

struct SchemeSettings {
  const assets::AssetTable* table = nullptr;
  std::string content_security_policy;
};

// Registers the scheme on the context and marks it secure (a secure context, so
// local storage and crypto.randomUUID work) and CORS-enabled for module scripts.
void register_app_scheme(WebKitWebContext* context, SchemeSettings settings);

}  // namespace korvane::shell::gtk
