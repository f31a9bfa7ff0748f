#include "platform/linux/libnotify_notifier.hpp"

#include <libnotify/notify.h>

#include "shell/core/gobject.hpp"

namespace korvane::platform::linux_desktop {

LibnotifyNotifier::LibnotifyNotifier(const std::string& app_name, std::string desktop_entry)
    : desktop_entry_(std::move(desktop_entry)) {
  // Needs no daemon: that is looked for when a notification is shown.
  if (!notify_is_initted()) notify_init(app_name.c_str());
}

LibnotifyNotifier::~LibnotifyNotifier() = default;

Result<void> LibnotifyNotifier::show(const std::string& title, const std::string& body) {
  auto notification = adopt(notify_notification_new(title.c_str(), body.c_str(), nullptr));
  notify_notification_set_hint_string(notification.get(), "desktop-entry", desktop_entry_.c_str());
  GErrorSlot error;
  if (!notify_notification_show(notification.get(), error.out())) {
    return Error{"notification not shown: " + error.message()};
  }
  return success();
}

}  // namespace korvane::platform::linux_desktop
