#pragma once
// Opens links with xdg-open: the URL is its only argument, no shell is involved,
// and the finished child is reaped by the main loop.
#include <string>

#include "platform/link_opener.hpp"

namespace korvane::platform::linux_desktop {

class XdgLinkOpener final : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  Result<void> open(const std::string& url) override;

 private:
  std::string program_;
};

}  // namespace korvane::platform::linux_desktop
