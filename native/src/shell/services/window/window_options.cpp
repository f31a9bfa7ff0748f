/*
 * Reads a page's window-opening arguments into a `WindowConfig` and returns the first bad argument
 * as an error. The label must be one of the application's declared window labels, and the url an
 * embedded HTML asset. The title defaults to the label. Sizes, corner radius and flags that are
 * absent keep the config's defaults. The direction check is shared with other callers through
 * `right_to_left_argument`.
 */
#include "shell/services/window/window_options.hpp"

#include <algorithm>

#include "shell/assets/resolve.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"

namespace korvane::shell::services {
namespace {

using channel::argument_absent;

Result<void> read_flag(const Json& args, std::string_view operation, std::string_view key, bool& field) {
  // The field's current value is passed in, and the field is overwritten only when the read
  // succeeds.
  auto value = channel::bool_argument(args, operation, key, field);
  if (!value) return value.error();
  field = *value;
  return success();
}

Result<void> read_size(const Json& args, std::string_view operation, std::string_view key, double& field) {
  if (argument_absent(args, key)) return success();
  auto value = channel::number_argument(args, operation, key);
  // Sizes run from 1 to 100000 inclusive, so 0.5, 0 and any non-number are rejected with the same
  // message.
  if (!value || *value < 1 || *value > 100000) {
    return channel::invalid_arguments_error(operation, key, "a size in pixels");
  }
  field = *value;
  return success();
}

}  // namespace

bool is_embedded_page(const assets::AssetTable& table, std::string_view url) {
  if (url.find("://") != std::string_view::npos || url.starts_with("//")) return false;
  auto path = assets::normalize_request_path(url);
  return path.ends_with(".html") && table.find(path) != nullptr;
}

Result<WindowConfig> parse_window_options(const Json& args, std::string_view operation, const AppContext& context) {
  WindowConfig config;
  auto label = channel::string_argument(args, operation, "label");
  if (!label) return label.error();
  const auto& labels = context.permissions.window_labels;
  // The label must equal a declared label exactly.
  if (std::find(labels.begin(), labels.end(), *label) == labels.end()) {
    return Error{"not a window label of the application: " + *label, ErrorCategory::InvalidArguments};
  }
  config.label = *label;
  auto url = channel::string_argument(args, operation, "url");
  if (!url) return url.error();
  // Without an asset table, no url counts as an embedded page.
  if (context.assets == nullptr || !is_embedded_page(*context.assets, *url)) {
    return Error{"not an embedded page: " + *url, ErrorCategory::InvalidArguments};
  }
  config.url = *url;
  auto title = channel::optional_string_argument(args, operation, "title");
  if (!title) return title.error();
  // With label "main" and no title, the window is titled "main".
  config.title = title->value_or(config.label);
  for (auto [key, field] : {std::pair<std::string_view, double*>{"width", &config.width}, {"height", &config.height}}) {
    if (auto read = read_size(args, operation, key, *field); !read) return read.error();
  }
  if (!argument_absent(args, "corner_radius")) {
    auto radius = channel::number_argument(args, operation, "corner_radius");
    // The radius runs from 0 to 1000 inclusive; 0 is allowed.
    if (!radius || *radius < 0 || *radius > 1000) {
      return channel::invalid_arguments_error(operation, "corner_radius", "a radius in pixels");
    }
    config.corner_radius = *radius;
  }
  bool shadow = true;  // the window manager draws no shadow for an undecorated window on X11
  const std::pair<std::string_view, bool*> flags[] = {
      {"decorations", &config.decorations},
      {"transparent", &config.transparent},
      {"shadow", &shadow},
      {"skip_taskbar", &config.skip_taskbar},
      {"resizable", &config.resizable},
      {"focus", &config.focus},
      {"visible", &config.visible},
      {"always_on_top", &config.always_on_top},
      {"always_on_bottom", &config.always_on_bottom},
  };
  // Flags are read in array order, and the first invalid one returns its error.
  for (auto [key, field] : flags) {
    if (auto read = read_flag(args, operation, key, *field); !read) return read.error();
  }
  auto right_to_left = right_to_left_argument(args, operation);
  if (!right_to_left) return right_to_left.error();
  config.right_to_left = *right_to_left;
  return config;
}

Result<bool> right_to_left_argument(const Json& args, std::string_view operation) {
  auto direction = channel::optional_string_argument(args, operation, "direction");
  if (!direction) return direction.error();
  // Only "ltr" and "rtl" are accepted; an absent direction reads as "ltr" and gives false.
  if (*direction && **direction != "ltr" && **direction != "rtl") {
    return channel::invalid_arguments_error(operation, "direction", "\"ltr\" or \"rtl\"");
  }
  return direction->value_or("ltr") == "rtl";
}

}  // namespace korvane::shell::services
