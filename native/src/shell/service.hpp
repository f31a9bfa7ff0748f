#pragma once
// A shell service: set up when the shell is built and told when the application
// ends, both in registration order. A service may offer operations to the pages,
// called as "<name>.<operation>" through the channel once the permission set allows.
#include <map>
#include <string>
#include <string_view>

#include "shell/channel/call.hpp"
#include "shell/core/result.hpp"
#include "shell/events/event_bus.hpp"

namespace korvane::shell {

class App;

using OperationTable = std::map<std::string, channel::Operation, std::less<>>;

class Service {
 public:
  virtual ~Service() = default;

  // The service part of its operations' names: snake_case, unique in the shell.
  virtual std::string_view name() const = 0;

  // Runs while the shell is built, before any window exists. A failure stops start-up.
  virtual Result<void> setup(App& app) {
    (void)app;
    return success();
  }

  // Runs when the application ends, before the process exits.
  virtual void on_exit(App& app) { (void)app; }

  // The view loaded a new document, or its window was destroyed: whatever the
  // page had opened (exchanges, sockets, callbacks) ends here.
  virtual void on_page_gone(App& app, events::ViewId view) {
    (void)app;
    (void)view;
  }

  // Operation name (without the service part) to handler.
  virtual const OperationTable& operations() const {
    static const OperationTable none;
    return none;
  }
};

}  // namespace korvane::shell
