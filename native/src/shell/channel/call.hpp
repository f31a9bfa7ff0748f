#pragma once
// A page call as the handlers see it: who called, with what, and where the answer goes.
// Its arguments are read with `shell/channel/arguments.hpp`.
#include <functional>
#include <string>
#include <string_view>

#include "shell/channel/reply.hpp"
#include "shell/core/json.hpp"
#include "shell/events/event_bus.hpp"

namespace korvane::shell {
class App;
}

namespace korvane::shell::channel {

struct Caller {
  events::ViewId view = 0;
  std::string label;  // the window's label
  std::string uri;    // the view's current URI
};

// A call of one of the program's native commands.
struct CommandCall {
  std::string_view name;
  const Json& args;
  const Caller& caller;
  App& app;
  Reply& reply;
};
// Answers the call and returns true, or returns false for a name it does not know.
using CommandHandler = std::function<bool(CommandCall&)>;

// A call of a service operation. The handler may move the reply out and answer later.
struct OperationCall {
  std::string_view operation;  // full name, "<service>.<operation>"
  const Json& args;
  const Caller& caller;
  App& app;
  Reply reply;
};
using Operation = std::function<void(OperationCall&)>;

}  // namespace korvane::shell::channel
