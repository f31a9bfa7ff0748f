#pragma once
// Desktop notifications for the pages. Permission is always granted on this
// platform; showing one goes through the desktop's notification service, and a
// desktop without one gives an error text.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "shell/service.hpp"

namespace korvane::shell {
struct AppContext;
}

namespace korvane::shell::services {

// The platform's notification service. `done` runs on the main loop once the
// notification is shown or has failed; showing never holds the main loop up.
class Notifier {
 public:
  using Done = std::function<void(Result<void>)>;
  virtual ~Notifier() = default;
  virtual void show(const std::string& title, const std::string& body, Done done) = 0;
  // Shows it and waits, at most `limit`, for the outcome (an error when the limit
  // passed): for a word to the user just before the program ends, when no later
  // turn of the main loop would come.
  virtual Result<void> show_and_wait(const std::string& title, const std::string& body,
                                     std::chrono::milliseconds limit) = 0;
};

class NotificationService final : public Service {
 public:
  static constexpr std::string_view kName = "notification";
  // The notifier is made at set-up, once the application's identity is known.
  using NotifierFactory = std::function<std::unique_ptr<Notifier>(const AppContext& context)>;

  explicit NotificationService(NotifierFactory factory);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  const OperationTable& operations() const override { return operations_; }
  // A notification of the shell's own; a failure to show it is dropped.
  void notify(const std::string& title, const std::string& body);
  // The same just before the program ends: waits (at most `limit`) until it is shown.
  Result<void> notify_and_wait(const std::string& title, const std::string& body, std::chrono::milliseconds limit);

 private:
  NotifierFactory factory_;
  std::unique_ptr<Notifier> notifier_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
