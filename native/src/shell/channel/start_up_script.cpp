#include "shell/channel/start_up_script.hpp"

#include "shell/core/json.hpp"

namespace korvane::shell::channel {

std::string start_up_script(std::string_view label, std::string_view key) {
  // Plain code only: the page's policy forbids eval. `deliver` re-dispatches each
  // message as the DOM event "korvane:message", which the page's channel module
  // listens for.
  return "(() => {\n"
         "  if (window.__KORVANE__) return;\n"
         "  const internals = Object.freeze({\n"
         "    label: " +
         Json(label).dump() +
         ",\n"
         "    key: " +
         Json(key).dump() +
         ",\n"
         "    deliver(message) {\n"
         "      window.dispatchEvent(new CustomEvent(\"korvane:message\", { detail: message }));\n"
         "    },\n"
         "  });\n"
         "  Object.defineProperty(window, \"__KORVANE__\", { value: internals, enumerable: false });\n"
         "})();\n";
}

}  // namespace korvane::shell::channel
