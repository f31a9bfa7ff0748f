/*
 * Converts between an RgbaIcon and the JSON image the pages pass. One direction base64-encodes the
 * pixel bytes; the other decodes them and checks their count against the size.
 */
#include "shell/services/image_json.hpp"

#include <glib.h>

#include "korvane/glib_owners.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"

namespace korvane::shell::services {

Json image_json(const RgbaIcon& icon) {
  // The size_t cast comes before the multiplying, so width times height is not worked out in 32
  // bits. A 16 x 16 icon needs exactly 1024 bytes, otherwise null is returned.
  if (icon.rgba.empty() || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return nullptr;
  return Json{{"width", icon.width},
              {"height", icon.height},
              {"rgba", take_string(g_base64_encode(icon.rgba.data(), icon.rgba.size()))}};
}

Result<RgbaIcon> parse_image(const Json& value, std::string_view operation, std::string_view key) {
  constexpr int64_t kLargest = 1024;
  auto wrong = [&] {
    return channel::invalid_arguments_error(operation, key, "an image {width, height, rgba} of up to 1024 x 1024");
  };
  if (!value.is_object()) return wrong();
  auto width = channel::integer_argument(value, operation, "width");
  auto height = channel::integer_argument(value, operation, "height");
  auto rgba = value.find("rgba");
  // Every failure here gives the one general message naming the key, including an error from
  // reading width or height.
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargest || *height > kLargest ||
      rgba == value.end() || !rgba->is_string()) {
    return wrong();
  }
  gsize size = 0;
  GCharPtr bytes(reinterpret_cast<char*>(g_base64_decode(rgba->get_ref<const std::string&>().c_str(), &size)));
  // The byte count must match exactly: a 2 x 3 image needs 24 bytes. The largest, 1024 x 1024 x 4
  // = 4194304, fits easily in int64.
  if (size != static_cast<gsize>(*width * *height * 4)) {
    return Error{"the image's pixels do not match its size: width x height x 4 bytes are required",
                 ErrorCategory::InvalidArguments};
  }
  RgbaIcon icon;
  icon.width = static_cast<uint32_t>(*width);
  icon.height = static_cast<uint32_t>(*height);
  icon.rgba.assign(reinterpret_cast<const uint8_t*>(bytes.get()), reinterpret_cast<const uint8_t*>(bytes.get()) + size);
  return icon;
}

}  // namespace korvane::shell::services
