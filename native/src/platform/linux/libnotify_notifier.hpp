#pragma once
// Desktop notifications through libnotify (the freedesktop notification service
// on the session bus).
#include <string>

#include "shell/services/notification/notification_service.hpp"

namespace korvane::platform::linux_desktop {

class LibnotifyNotifier final : public shell::services::Notifier {
 public:
  // `app_name` is what the notification service shows as the sender.
  explicit LibnotifyNotifier(const std::string& app_name, std::string desktop_entry);
  ~LibnotifyNotifier() override;

  Result<void> show(const std::string& title, const std::string& body) override;

 private:
  std::string desktop_entry_;
};

}  // namespace korvane::platform::linux_desktop
