#pragma once
// The application's own origin: the custom scheme that serves the embedded pages.
#include <string>
#include <string_view>

namespace korvane::shell::channel {

inline constexpr std::string_view kScheme = "korvane";
inline constexpr std::string_view kOrigin = "korvane://localhost";

// True for a URI of one of the application's pages ("korvane://localhost/...").
bool is_app_page(std::string_view uri);

// The address of an embedded page, e.g. "index.html" or "widget.html?kind=today".
std::string page_uri(std::string_view page);

}  // namespace korvane::shell::channel
