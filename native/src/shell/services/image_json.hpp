#pragma once
// An image as the pages pass it: {width, height, rgba}, `rgba` being base64 of
// width x height x 4 bytes, row by row.
#include <string_view>

#include "shell/context.hpp"
#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::services {

// Null for an icon that is missing or whose bytes do not match its size.
Json image_json(const RgbaIcon& icon);
// Up to 1024 x 1024 pixels.
Result<RgbaIcon> parse_image(const Json& value, std::string_view operation, std::string_view key);

}  // namespace korvane::shell::services
