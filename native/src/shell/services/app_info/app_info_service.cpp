/*
 * Answers the pages' "app" operations from the application context, read afresh at each call: the
 * product name, the version as text, the identifier and the default window icon as JSON.
 */
#include "shell/services/app_info/app_info_service.hpp"

#include "shell/app.hpp"
#include "shell/context.hpp"
#include "shell/services/image_json.hpp"

namespace korvane::shell::services {

AppInfoService::AppInfoService() {
  // No operation reads call arguments, and each resolves at once.
  operations_["name"] = [](channel::OperationCall& call) {
    call.reply.resolve(call.app.context().identity.product_name);
  };
  operations_["version"] = [](channel::OperationCall& call) {
    call.reply.resolve(call.app.context().identity.version.to_string());
  };
  operations_["identifier"] = [](channel::OperationCall& call) {
    call.reply.resolve(call.app.context().identity.identifier);
  };
  operations_["default_window_icon"] = [](channel::OperationCall& call) {
    call.reply.resolve(image_json(call.app.context().default_window_icon));
  };
}

}  // namespace korvane::shell::services
