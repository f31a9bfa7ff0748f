#pragma once
// The application context: identity, window set, policy, permission set, icon and
// the embedded pages. Generated at build time from native/app.config.json and dist/,
// built once at start-up and never changed afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/assets/asset_table.hpp"
#include "shell/channel/permission.hpp"

namespace korvane::shell {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  std::string to_string() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  }
};

struct Identity {
  std::string product_name;
  SemanticVersion version;
  std::string identifier;  // reverse-DNS; names the per-user folders
  std::string package_name;
  std::string package_description;
};

// One window the shell creates. Sizes are logical pixels; the defaults are the shell's.
struct WindowConfig {
  std::string label;
  std::string url;  // an embedded page, e.g. "index.html"
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;
  bool create = true;
  bool visible = true;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool focus = true;
  bool focusable = true;
  bool fullscreen = false;
  bool maximized = false;
  // See-through: the shell draws the page (opaque itself) with rounded corners of
  // `corner_radius` logical pixels and the opacity its page sets (none until it does).
  bool transparent = false;
  double corner_radius = 0;
  bool decorations = true;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  bool drag_drop_enabled = true;
  // The reading direction of the window's page: a window without a saved position is
  // placed at the end side of it.
  bool right_to_left = false;
};

struct RgbaIcon {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row by row
};

struct BundleSettings {
  std::vector<std::string> icons;
  std::string macos_minimum_system_version;
};

struct AppContext {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::string content_security_policy;
  channel::PermissionSet permissions;
  RgbaIcon default_window_icon;
  BundleSettings bundle;
  const assets::AssetTable* assets = nullptr;
};

}  // namespace korvane::shell
