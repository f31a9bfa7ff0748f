#pragma once
// A small W3C WebDriver client for WebKitWebDriver: the real program, started by the
// driver with --automation, and its pages driven from the test.
#include <libsoup/soup.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "korvane/glib_owners.hpp"
#include "shell/core/json.hpp"
#include "support/desktop_session.hpp"

namespace korvane::testing {

class WebDriver {
 public:
  // Starts WebKitWebDriver on a port of its choosing and a session whose browser is
  // Korvane in `desktop`. The program's pid and exit status are kept by a small
  // wrapper so that the test can see them.
  explicit WebDriver(DesktopSession& desktop);
  ~WebDriver();

  std::vector<std::string> window_handles();
  void switch_to(const std::string& handle);
  // Switches to the window whose page has this label.
  bool switch_to_label(const std::string& label);

  // Runs `script` (a function body; `arguments` as given) in the current page.
  Json execute(const std::string& script, const Json& arguments = Json::array());
  // The same for a script that calls `arguments[arguments.length - 1]` with its result.
  Json execute_async(const std::string& script, const Json& arguments = Json::array());
  // Calls the channel from the current page: {ok, value} or {ok: false, error}.
  Json invoke(const std::string& cmd, const Json& args = Json::object());

  pid_t program_pid() const { return program_pid_; }
  // The program's exit status once it ended, as its wrapper recorded it.
  std::optional<int> program_status() const;

 private:
  Json request(const char* method, const std::string& path, const std::optional<Json>& body);

  DesktopSession& desktop_;
  GObjectPtr<SoupSession> http_;
  pid_t driver_pid_ = -1;
  std::string base_;
  std::string session_;
  pid_t program_pid_ = -1;
  std::filesystem::path status_file_;
};

}  // namespace korvane::testing
