/*
 * Decides whether a window may call a service operation. `check_service_call` checks, in order,
 * the window label, then the operation name, then the `url` argument against the service's URL
 * scope, and returns the first refusal it meets.
 */
#include "shell/channel/permission.hpp"

#include <algorithm>

#include "shell/channel/errors.hpp"
#include "shell/channel/url_pattern.hpp"

namespace korvane::shell::channel {

bool PermissionSet::grants_label(std::string_view label) const {
  return std::find(window_labels.begin(), window_labels.end(), label) != window_labels.end();
}

bool PermissionSet::grants_operation(std::string_view operation) const {
  // A binary search, so `operations` must stay sorted. `std::less<>` compares the string_view with
  // the stored strings without building copies.
  return std::binary_search(operations.begin(), operations.end(), operation, std::less<>());
}

// "http.fetch" gives "http"; a name without a dot gives empty text, which names no scope.
std::string_view service_of(std::string_view operation) {
  auto dot = operation.find('.');
  return dot == std::string_view::npos ? std::string_view() : operation.substr(0, dot);
}

Result<void> check_service_call(const PermissionSet& set, std::string_view label, std::string_view operation,
                                const Json& args) {
  if (!set.grants_label(label)) {
    return call_refused_error("the window \"" + std::string(label) + "\" may not use shell services");
  }
  if (!set.grants_operation(operation)) {
    return call_refused_error(std::string(operation) + " is not allowed");
  }
  auto scope = set.url_scopes.find(std::string(service_of(operation)));
  // The scope applies only when the service has one and the arguments carry a "url" key; a call
  // without `url` passes this check.
  if (scope != set.url_scopes.end() && args.is_object() && args.contains("url")) {
    const auto& url = args["url"];
    if (!url.is_string()) return call_refused_error(std::string(operation) + " needs a URL text");
    const auto& text = url.get_ref<const std::string&>();
    auto matches = [&](const std::string& pattern) { return url_matches_pattern(text, pattern); };
    const auto& allow = scope->second.allow;
    const auto& deny = scope->second.deny;
    // A URL must match at least one allow pattern and no deny pattern. An empty allow list
    // therefore refuses every URL, and a deny match wins over any allow match.
    if (std::none_of(allow.begin(), allow.end(), matches) || std::any_of(deny.begin(), deny.end(), matches)) {
      return call_refused_error(text + " is outside the URL scope of " + std::string(operation));
    }
  }
  return success();
}

}  // namespace korvane::shell::channel
