/*
 * Builds the JSON objects a page's socket callback receives, each with a "type" and a "data"
 * field, and validates the close code a page may send. Text payloads pass through `utf8_text`;
 * byte payloads are base64 encoded with GLib.
 */
#include "shell/services/websocket/messages.hpp"

#include <glib.h>

#include "korvane/glib_owners.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/services/http/http_request.hpp"

namespace korvane::shell::services::socket_messages {

Json text(std::string_view data) {
  return Json{{"type", "Text"}, {"data", utf8_text(data)}};
}

Json bytes(std::string_view type, std::string_view data) {
  auto encoded = take_string(g_base64_encode(reinterpret_cast<const guchar*>(data.data()), data.size()));
  return Json{{"type", type}, {"data", std::move(encoded)}};
}

Json close(uint16_t code, std::string_view reason) {
  // Codes 0 and 1005 both mean no status was given, so the close carries null instead of a code
  // and reason.
  if (code == 0 || code == 1005) return Json{{"type", "Close"}, {"data", nullptr}};
  return Json{{"type", "Close"}, {"data", Json{{"code", code}, {"reason", utf8_text(reason)}}}};
}

Json error(std::string_view text) {
  return Json{{"type", "Error"}, {"data", utf8_text(text)}};
}

Result<uint16_t> close_code_argument(const Json& args, std::string_view operation) {
  auto it = args.find("code");
  // An absent or null code becomes 1000, the normal closure.
  if (it == args.end() || it->is_null()) return uint16_t{1000};
  auto code = channel::integer_argument(args, operation, "code");
  // A non-integer or out-of-range value fails alike: 1001 and 2999 are rejected, while 3000 and
  // 4999 pass.
  if (!code || (*code != 1000 && (*code < 3000 || *code > 4999))) {
    return Error{"invalid close code: 1000 or 3000 to 4999 is required", ErrorCategory::InvalidArguments};
  }
  return static_cast<uint16_t>(*code);
}

}  // namespace korvane::shell::services::socket_messages
