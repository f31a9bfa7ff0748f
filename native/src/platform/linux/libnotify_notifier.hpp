#pragma once
// Desktop notifications through libnotify (the freedesktop notification service
// on the session bus). libnotify's calls wait for the bus, and a slow or stuck
// daemon would hold the main loop up: they run one at a time on a thread of
// their own, and the answer comes back to the main loop.
#include <glib.h>

#include <string>

#include "shell/services/notification/notification_service.hpp"

namespace korvane::platform::linux_desktop {

class LibnotifyNotifier final : public shell::services::Notifier {
 public:
  // `app_name` is what the notification service shows as the sender.
  explicit LibnotifyNotifier(const std::string& app_name, std::string desktop_entry);
  ~LibnotifyNotifier() override;

  void show(const std::string& title, const std::string& body, Done done) override;
  Result<void> show_and_wait(const std::string& title, const std::string& body,
                             std::chrono::milliseconds limit) override;

 private:
  static void run(gpointer job, gpointer self);

  std::string desktop_entry_;
  GThreadPool* worker_ = nullptr;
};

}  // namespace korvane::platform::linux_desktop
