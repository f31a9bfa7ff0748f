#pragma once
// Window-system geometry in physical pixels, as the window and monitor queries report it.
#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct PhysicalPosition {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

// The pointer position in physical screen coordinates.
struct CursorPosition {
  double x = 0;
  double y = 0;
};

struct Monitor {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;  // top-left corner in the desktop's coordinate space
  PhysicalPosition work_area_position;
  PhysicalSize work_area_size;
  double scale_factor = 1.0;
};

}  // namespace korvane
