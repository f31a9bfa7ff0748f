/*
 * Keeps routes in the order they were added and matches a request by method and decoded path
 * segments, taking the first route that fits. A placeholder segment is stored as {} and matches
 * any single segment, whose value becomes a parameter in order.
 */
#include "http/router.hpp"

#include "util/url_codec.hpp"

namespace devserver {

void Router::add(std::string method, std::string_view pattern, Access access, Handler handler, bool undoable) {
  std::vector<std::string> parts;
  auto segments = split_path(pattern);
  for (auto& segment : *segments) {
    // For example, "/tasks/{id}" is stored as ["tasks", "{}"]; a lone "{" is kept as literal text
    // because it is shorter than two characters.
    parts.push_back(segment.size() > 1 && segment.front() == '{' && segment.back() == '}' ? "{}" : segment);
  }
  routes_.push_back({std::move(method), std::move(parts), access, std::move(handler), undoable});
}

Router::Match Router::find(const std::string& method, const std::vector<std::string>& segments) const {
  Match match;
  for (const auto& route : routes_) {
    if (route.pattern.size() != segments.size()) continue;
    std::vector<std::string> params;
    bool same = true;
    for (size_t i = 0; i < segments.size() && same; ++i) {
      if (route.pattern[i] == "{}") {
        params.push_back(segments[i]);
      } else {
        same = route.pattern[i] == segments[i];
      }
    }
    if (!same) continue;
    // A path that fits under another method sets path_known, so the caller can tell a wrong method
    // from an unknown path. The search goes on in case a later route has the right method.
    if (route.method != method) {
      match.path_known = true;
      continue;
    }
    match.route = &route;
    match.params = std::move(params);
    return match;
  }
  return match;
}

}  // namespace devserver
