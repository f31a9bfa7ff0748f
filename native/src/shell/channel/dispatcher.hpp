#pragma once
// Routes one page call: checks the key and the calling page, then hands a native
// command to the program's handler, or a "<service>.<operation>" (after the
// permission check) to the service that offers it. Every call gets one answer.
#include <functional>
#include <string>
#include <string_view>

#include "shell/channel/call.hpp"
#include "shell/channel/permission.hpp"

namespace korvane::shell {
class App;
class Service;
}  // namespace korvane::shell

namespace korvane::shell::channel {

class Dispatcher {
 public:
  Dispatcher(std::string key, const PermissionSet& permissions, App& app);

  void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }

  // `message` is what the page posted: {key, cmd, args}.
  void dispatch(const Caller& caller, const Json& message, Reply reply);

 private:
  std::string key_;
  const PermissionSet& permissions_;
  App& app_;
  CommandHandler command_handler_;
};

}  // namespace korvane::shell::channel
