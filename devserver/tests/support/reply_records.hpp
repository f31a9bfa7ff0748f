#pragma once
// Which record each operation replies with, so every reply a test receives is
// checked against the records the client validates.
#include <optional>
#include <string>

namespace devserver::testing {

// `path` is relative to /api/v1, with its query.
std::optional<std::string> reply_record_for(const std::string& method, const std::string& path);

}  // namespace devserver::testing
