#pragma once
// Desktop notifications for the pages. Permission is always granted on this
// platform; showing one goes through the desktop's notification service, and a
// desktop without one gives an error text.
#include <functional>
#include <memory>
#include <string>

#include "shell/service.hpp"

namespace korvane::shell {
struct AppContext;
}

namespace korvane::shell::services {

// The platform's notification service.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual Result<void> show(const std::string& title, const std::string& body) = 0;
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

 private:
  NotifierFactory factory_;
  std::unique_ptr<Notifier> notifier_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
