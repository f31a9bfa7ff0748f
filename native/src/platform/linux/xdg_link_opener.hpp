#pragma once
// Opens links with xdg-open: the URL is its only argument, no shell is involved,
// and the finished child is reaped by the main loop. The opener (and the browser it
// starts) runs with the user's file mask, not the program's own private one.
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/link_opener.hpp"

namespace korvane::platform::linux_desktop {

class XdgLinkOpener final : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open", std::optional<mode_t> users_umask = std::nullopt)
      : program_(std::move(program)), users_umask_(users_umask) {}
  Result<void> open(const std::string& url) override;

 private:
  std::string program_;
  std::optional<mode_t> users_umask_;
};

}  // namespace korvane::platform::linux_desktop
