#pragma once
// Runs the real shell (GTK, WebKitGTK, the custom scheme, the channel) in the test
// process with the test pages of native/tests/pages, on the test session's display.
// The pages report to the test through the command "report"; "ping" echoes.
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/builder.hpp"

namespace korvane::testing {

struct Report {
  std::string label;
  std::string kind;
  Json data;
};

class ShellHarness {
 public:
  explicit ShellHarness(shell::CrashBackOff::Settings crash_back_off = {});
  ~ShellHarness();

  shell::App& app() { return application_->app(); }
  shell::Window& open(const std::string& label, const std::string& url);
  WebKitWebView* view(const std::string& label);
  // The shell's id of the window's web view: what a call from its page carries.
  shell::events::ViewId view_id(const std::string& label);

  // Runs the main loop until `done` holds; false when the time ran out.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
  void pump_for(std::chrono::milliseconds duration);

  std::vector<Report> reports_of(const std::string& kind, const std::string& label = "") const;
  std::size_t count(const std::string& kind, const std::string& label = "") const {
    return reports_of(kind, label).size();
  }

 private:
  std::filesystem::path home_;
  std::unique_ptr<shell::Application> application_;
  std::vector<Report> reports_;
};

// True when a display is there to run web views on.
bool have_display();

}  // namespace korvane::testing
