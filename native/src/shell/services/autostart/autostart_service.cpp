/*
 * Lets the pages query and switch start at login through a LoginItem that setup builds from the
 * application context. Each handler passes a failure's message back as the rejection.
 */
#include "shell/services/autostart/autostart_service.hpp"

#include "shell/app.hpp"

namespace korvane::shell::services {

AutostartService::AutostartService(LoginItemFactory factory) : factory_(std::move(factory)) {
  // The handlers use item_ as setup left it; when the factory gives none, setup fails and, per
  // Service, start-up stops.
  operations_["is_enabled"] = [this](channel::OperationCall& call) {
    auto enabled = item_->is_enabled();
    if (!enabled) return call.reply.reject(enabled.error().message);
    call.reply.resolve(*enabled);
  };
  auto change = [this](channel::OperationCall& call, bool on) {
    auto changed = on ? item_->enable() : item_->disable();
    if (!changed) return call.reply.reject(changed.error().message);
    // Enable and disable resolve with null on success.
    call.reply.resolve(nullptr);
  };
  operations_["enable"] = [change](channel::OperationCall& call) { change(call, true); };
  operations_["disable"] = [change](channel::OperationCall& call) { change(call, false); };
}

Result<void> AutostartService::setup(App& app) {
  item_ = factory_(app.context());
  if (!item_) return Error{"autostart: no login item on this platform"};
  return success();
}

}  // namespace korvane::shell::services
