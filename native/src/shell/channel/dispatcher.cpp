/*
 * Checks each posted message in turn (object shape, launch key, calling page, command name,
 * arguments object) and rejects it with a refusal at the first check that fails. A name without a
 * dot then goes to the command handler. A dotted name must pass the permission check and then name
 * an existing service and one of its operations.
 */
#include "shell/channel/dispatcher.hpp"

#include "shell/app.hpp"
#include "shell/channel/errors.hpp"
#include "shell/channel/launch_key.hpp"
#include "shell/channel/origin.hpp"
#include "shell/service.hpp"

namespace korvane::shell::channel {

Dispatcher::Dispatcher(std::string key, const PermissionSet& permissions, App& app)
    : key_(std::move(key)), permissions_(permissions), app_(app) {}

void Dispatcher::dispatch(const Caller& caller, const Json& message, Reply reply) {
  if (!message.is_object()) return reply.reject(call_refused_error("a call must be an object {key, cmd, args}"));
  auto key = message.find("key");
  // `keys_equal` takes the same time wherever the texts differ; `get_ref` reads the string in
  // place without copying it.
  if (key == message.end() || !key->is_string() || !keys_equal(key_, key->get_ref<const std::string&>())) {
    return reply.reject(call_refused_error("the channel key is missing or wrong"));
  }
  if (!is_app_page(caller.uri)) {
    return reply.reject(call_refused_error(caller.uri + " is not one of the application's pages"));
  }
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return reply.reject(call_refused_error("the command name is missing"));
  const auto& name = cmd->get_ref<const std::string&>();
  // A static empty object lets a missing or null `args` bind to the const reference like any given
  // object.
  static const Json kNoArgs = Json::object();
  auto args_it = message.find("args");
  const Json& args = (args_it == message.end() || args_it->is_null()) ? kNoArgs : *args_it;
  if (!args.is_object()) return reply.reject(call_refused_error("the arguments of " + name + " must be an object"));

  auto dot = name.find('.');
  if (dot == std::string::npos) {
    CommandCall call{name, args, caller, app_, reply};
    // With no handler, or a handler that returns false, the call is rejected as not found. An
    // unanswered `reply` is rejected as dropped when `dispatch` returns.
    if (command_handler_ && command_handler_(call)) return;
    return reply.reject(command_not_found_error(name));
  }

  // The permission check runs before the service lookup, so an operation that is not granted is
  // refused even when no service offers it.
  if (auto allowed = check_service_call(permissions_, caller.label, name, args); !allowed) {
    return reply.reject(allowed.error());
  }
  // The name splits at its first dot: "http.fetch" gives service "http" and operation "fetch".
  Service* service = app_.find_service(std::string_view(name).substr(0, dot));
  if (service == nullptr) return reply.reject(command_not_found_error(name));
  const auto& operations = service->operations();
  auto operation = operations.find(std::string_view(name).substr(dot + 1));
  if (operation == operations.end()) return reply.reject(command_not_found_error(name));
  // The reply is moved into the call, so the operation may keep it and answer after `dispatch` has
  // returned.
  OperationCall call{name, args, caller, app_, std::move(reply)};
  operation->second(call);
}

}  // namespace korvane::shell::channel
