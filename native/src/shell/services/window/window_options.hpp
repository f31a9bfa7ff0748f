#pragma once
// The options of a window a page creates: what it may ask for, with the shell's
// defaults for whatever it leaves out.
#include <string_view>

#include "shell/context.hpp"
#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::services {

// Refuses a label outside the permission set's windows and a URL that is not one
// of the embedded pages (a page path with its query: "widget.html?kind=today").
Result<WindowConfig> parse_window_options(const Json& args, std::string_view operation, const AppContext& context);

// The reading direction of a call's `direction`: "ltr" (also when absent) or "rtl"; true for
// right to left.
Result<bool> right_to_left_argument(const Json& args, std::string_view operation);

// True when `url` names an embedded page (".html") exactly, whatever its query.
bool is_embedded_page(const assets::AssetTable& table, std::string_view url);

}  // namespace korvane::shell::services
