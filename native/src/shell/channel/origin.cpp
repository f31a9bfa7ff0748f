#include "shell/channel/origin.hpp"

#include <string>

namespace korvane::shell::channel {

bool is_app_page(std::string_view uri) {
  // The trailing "/" keeps look-alikes such as "korvane://localhost.evil/" or
  // "korvane://localhost@evil/" out.
  return uri.starts_with(kOrigin) && uri.substr(kOrigin.size()).starts_with('/');
}

std::string page_uri(std::string_view page) {
  std::string uri(kOrigin);
  if (!page.starts_with('/')) uri += '/';
  uri += page;
  return uri;
}

}  // namespace korvane::shell::channel
