#pragma once
// The permission set: which windows may call which shell-service operations, and the
// URL scopes of the services that reach the network. Checked on every page call of a
// service operation ("<service>.<operation>"); native commands are outside it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::channel {

struct UrlScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct PermissionSet {
  std::vector<std::string> window_labels;      // exact labels of the granted windows
  std::vector<std::string> operations;         // "<service>.<operation>", sorted
  std::map<std::string, UrlScope> url_scopes;  // service -> scope of its `url` argument

  bool grants_label(std::string_view label) const;
  bool grants_operation(std::string_view operation) const;
};

// Ok when a page in the window `label` may call `operation` with `args`; otherwise
// the refusal the page receives.
Result<void> check_service_call(const PermissionSet& set, std::string_view label, std::string_view operation,
                                const Json& args);

// "http" for "http.fetch"; empty when the name has no service part.
std::string_view service_of(std::string_view operation);

}  // namespace korvane::shell::channel
