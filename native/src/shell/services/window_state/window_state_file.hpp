#pragma once
// The saved-positions file: a pretty-printed JSON object with one record per window
// label.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::shell::services {

namespace state_flags {
inline constexpr uint32_t kSize = 1;
inline constexpr uint32_t kPosition = 2;
inline constexpr uint32_t kMaximized = 4;
inline constexpr uint32_t kVisible = 8;
inline constexpr uint32_t kDecorations = 16;
inline constexpr uint32_t kFullscreen = 32;
inline constexpr uint32_t kAll = 63;
}  // namespace state_flags

struct WindowStateRecord {
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t prev_x = 0;
  int32_t prev_y = 0;
  bool maximized = false;
  bool visible = false;
  bool decorated = false;
  bool fullscreen = false;
  bool operator==(const WindowStateRecord&) const = default;
};

using WindowStates = std::map<std::string, WindowStateRecord>;

inline constexpr std::string_view kDefaultWindowStateFile = ".window-state.json";

// The file's text when it is a regular file of at most `cap` bytes (a link is not
// followed, a FIFO or device is not read); otherwise why not.
inline constexpr std::size_t kWindowStateFileCap = 64 * 1024;
Result<std::string> read_window_state_file(const std::string& path, std::size_t cap = kWindowStateFileCap);

// Records whose fields are missing or of the wrong type take the new-record values.
Result<WindowStates> parse_window_states(std::string_view text);
std::string serialize_window_states(const WindowStates& states);

}  // namespace korvane::shell::services
