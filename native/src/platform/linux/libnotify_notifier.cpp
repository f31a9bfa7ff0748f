#include "platform/linux/libnotify_notifier.hpp"

#include <libnotify/notify.h>

#include <future>
#include <memory>

#include "korvane/glib_owners.hpp"

namespace korvane::platform::linux_desktop {

namespace {

struct Job {
  std::string title;
  std::string body;
  shell::services::Notifier::Done done;  // on the main loop
  Result<void> outcome;
  // Or someone waits for the outcome on their own thread.
  std::shared_ptr<std::promise<Result<void>>> waiting;
};

}  // namespace

LibnotifyNotifier::LibnotifyNotifier(const std::string& app_name, std::string desktop_entry)
    : desktop_entry_(std::move(desktop_entry)) {
  // Needs no daemon: that is looked for when a notification is shown.
  if (!notify_is_initted()) notify_init(app_name.c_str());
  // One thread: libnotify is used from it alone, one notification after another.
  worker_ = g_thread_pool_new(run, this, 1, FALSE, nullptr);
}

LibnotifyNotifier::~LibnotifyNotifier() {
  g_thread_pool_free(worker_, TRUE, FALSE);
}

void LibnotifyNotifier::show(const std::string& title, const std::string& body, Done done) {
  g_thread_pool_push(worker_, new Job{title, body, std::move(done), success(), nullptr}, nullptr);
}

Result<void> LibnotifyNotifier::show_and_wait(const std::string& title, const std::string& body,
                                              std::chrono::milliseconds limit) {
  auto waiting = std::make_shared<std::promise<Result<void>>>();
  auto outcome = waiting->get_future();
  g_thread_pool_push(worker_, new Job{title, body, nullptr, success(), waiting}, nullptr);
  if (outcome.wait_for(limit) != std::future_status::ready) return Error{"notification not shown in time"};
  return outcome.get();
}

void LibnotifyNotifier::run(gpointer data, gpointer notifier) {
  auto* job = static_cast<Job*>(data);
  auto* self = static_cast<LibnotifyNotifier*>(notifier);
  auto notification = adopt(notify_notification_new(job->title.c_str(), job->body.c_str(), nullptr));
  notify_notification_set_hint_string(notification.get(), "desktop-entry", self->desktop_entry_.c_str());
  GErrorSlot error;
  if (!notify_notification_show(notification.get(), error.out())) {
    job->outcome = Error{"notification not shown: " + error.message()};
  }
  if (job->waiting) {
    std::unique_ptr<Job> done(job);
    done->waiting->set_value(std::move(done->outcome));
    return;
  }
  // The answer goes out on the main loop.
  g_main_context_invoke(
      nullptr,
      [](gpointer finished) -> gboolean {
        std::unique_ptr<Job> job(static_cast<Job*>(finished));
        job->done(std::move(job->outcome));
        return G_SOURCE_REMOVE;
      },
      job);
}

}  // namespace korvane::platform::linux_desktop
