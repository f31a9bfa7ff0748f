#pragma once
// Hands a link to the user's default application for it.
#include <string>

#include "shell/core/result.hpp"

namespace korvane::platform {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Starts the system's opener with the URL as its only argument and does not wait
  // for it; fails with the system error text when it cannot be started.
  virtual Result<void> open(const std::string& url) = 0;
};

}  // namespace korvane::platform
