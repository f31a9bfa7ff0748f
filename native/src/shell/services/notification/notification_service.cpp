/*
 * Grants pages notification permission without asking, and shows their notifications through a
 * Notifier the factory makes at setup. Setup fails when the factory gives none. The notify
 * operation answers the page only once the notifier reports the outcome. notify and
 * notify_and_wait let the shell show notifications of its own.
 */
#include "shell/services/notification/notification_service.hpp"

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/call.hpp"

namespace korvane::shell::services {

NotificationService::NotificationService(NotifierFactory factory) : factory_(std::move(factory)) {
  // Both permission queries answer yes at once.
  operations_["is_permission_granted"] = [](channel::OperationCall& call) { call.reply.resolve(true); };
  operations_["request_permission"] = [](channel::OperationCall& call) { call.reply.resolve("granted"); };
  operations_["notify"] = [this](channel::OperationCall& call) {
    auto title = channel::string_argument(call.args, call.operation, "title");
    if (!title) return call.reply.reject(title.error().message);
    auto body = channel::string_argument(call.args, call.operation, "body");
    if (!body) return call.reply.reject(body.error().message);
    // The reply moves into a shared pointer so the copyable done function can hold it. The page's
    // call stays open until the notifier calls back.
    auto reply = std::make_shared<channel::Reply>(std::move(call.reply));
    notifier_->show(*title, *body, [reply](Result<void> shown) {
      if (!shown) return reply->reject(shown.error().message);
      reply->resolve(nullptr);
    });
  };
}

Result<void> NotificationService::setup(App& app) {
  notifier_ = factory_(app.context());
  if (!notifier_) return Error{"notifications: no notification service on this platform"};
  return success();
}

void NotificationService::notify(const std::string& title, const std::string& body) {
  // Before setup, or without a notifier, nothing is shown; the outcome is discarded either way.
  if (notifier_) notifier_->show(title, body, [](Result<void>) {});
}

Result<void> NotificationService::notify_and_wait(const std::string& title, const std::string& body,
                                                  std::chrono::milliseconds limit) {
  if (!notifier_) return Error{"notifications: not set up"};
  // The caller waits here for at most limit.
  return notifier_->show_and_wait(title, body, limit);
}

}  // namespace korvane::shell::services
