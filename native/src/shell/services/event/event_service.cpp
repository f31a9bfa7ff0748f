/*
 * Routes the pages' event operations to the EventBus: listen and unlisten tie an event name to the
 * calling view, emit sends to every window and emit_to to one label. Each handler answers its call
 * exactly once. event_name rejects the call itself when the name is missing or illegal, so the
 * handlers only return when it gives none.
 */
#include "shell/services/event/event_service.hpp"

#include "shell/channel/arguments.hpp"

namespace korvane::shell::services {
namespace {

using channel::OperationCall;
using channel::string_argument;

// A missing payload becomes JSON null, so an emit without one still goes out.
Json payload_of(const Json& args) {
  auto it = args.find("payload");
  return it != args.end() ? *it : Json(nullptr);
}

// The `event` argument, checked as an event name; answers the call when it fails.
std::optional<std::string> event_name(OperationCall& call) {
  auto event = string_argument(call.args, call.operation, "event");
  if (!event) {
    call.reply.reject(event.error().message);
    return std::nullopt;
  }
  if (!events::validate_event_name(*event)) {
    call.reply.reject(events::illegal_event_name_error(*event).message);
    return std::nullopt;
  }
  return std::move(*event);
}

}  // namespace

EventService::EventService(events::EventBus& bus) : bus_(bus) {
  operations_["listen"] = [this](OperationCall& call) {
    auto event = event_name(call);
    if (!event) return;
    bus_.subscribe(call.caller.view, std::move(*event));
    call.reply.resolve(nullptr);
  };
  operations_["unlisten"] = [this](OperationCall& call) {
    auto event = event_name(call);
    if (!event) return;
    bus_.unsubscribe(call.caller.view, *event);
    call.reply.resolve(nullptr);
  };
  // For emit_to the target label is read before the event name, so a call missing both is rejected
  // over the target.
  auto emit = [this](OperationCall& call, bool addressed) {
    events::Target target;
    if (addressed) {
      auto label = string_argument(call.args, call.operation, "target");
      if (!label) return call.reply.reject(label.error().message);
      target = std::move(*label);
    }
    auto event = event_name(call);
    if (!event) return;
    // For plain emit the target stays default-constructed, which stands for every window.
    auto sent = bus_.emit(*event, payload_of(call.args), target);
    if (!sent) return call.reply.reject(sent.error().message);
    call.reply.resolve(nullptr);
  };
  operations_["emit"] = [emit](OperationCall& call) { emit(call, false); };
  operations_["emit_to"] = [emit](OperationCall& call) { emit(call, true); };
}

}  // namespace korvane::shell::services
