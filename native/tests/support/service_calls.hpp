#pragma once
// Calls a service's operations the way the channel does, from pages of a fake
// application, and runs the GLib main loop until the answers are in.
#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "shell/service.hpp"
#include "support/fake_app.hpp"
#include "support/recording_reply.hpp"

namespace korvane::testing {

using namespace std::chrono_literals;

// Runs the main loop until `done` holds; false when the time ran out.
inline bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

inline void pump_for(std::chrono::milliseconds duration) {
  pump_until([] { return false; }, duration);
}

class ServiceCalls {
 public:
  ServiceCalls(shell::Service& service, shell::App& app) : service_(service), app_(app) {}

  // `operation` without the service part ("fetch"); the answer fills in later.
  std::shared_ptr<Answer> call(const std::string& operation, const Json& args, shell::events::ViewId view = 1,
                               const std::string& label = "hub") {
    auto answer = std::make_shared<Answer>();
    shell::channel::Caller caller{view, label, "korvane://localhost/" + label + ".html"};
    auto name = std::string(service_.name()) + "." + operation;
    shell::channel::OperationCall call{name, args, caller, app_, recording_reply(*answer)};
    service_.operations().at(operation)(call);
    return answer;
  }

  // Calls and waits for the answer.
  Answer wait(const std::string& operation, const Json& args, shell::events::ViewId view = 1,
              const std::string& label = "hub") {
    auto answer = call(operation, args, view, label);
    pump_until([&] { return answer->count > 0; });
    return *answer;
  }

 private:
  shell::Service& service_;
  shell::App& app_;
};

}  // namespace korvane::testing
