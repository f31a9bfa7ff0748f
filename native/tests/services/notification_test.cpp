// Desktop notifications: permission, a shown notification, and a desktop with no
// notification service.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "korvane/glib_owners.hpp"
#include "platform/linux/libnotify_notifier.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "support/service_calls.hpp"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using shell::services::NotificationService;

// Builds the service with a factory that makes a LibnotifyNotifier. A failed setup is recorded as
// a failed expectation, but the service is still returned.
std::unique_ptr<NotificationService> libnotify_service(FakeApp& app) {
  auto service = std::make_unique<NotificationService>([](const shell::AppContext&) {
    return std::make_unique<platform::linux_desktop::LibnotifyNotifier>("Korvane tests", "com.example.test");
  });
  EXPECT_TRUE(service->setup(app).ok());
  return service;
}

TEST(Notifications, PermissionIsGrantedAndANotificationIsShown) {
  // This test needs a real session bus and skips where none is set.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "needs the test session's bus";
  FakeApp app;
  auto service = libnotify_service(app);
  ServiceCalls calls(*service, app);
  // The test expects permission already granted with libnotify, and request_permission to answer
  // "granted".
  EXPECT_EQ(calls.wait("is_permission_granted", Json::object()).value, Json(true));
  EXPECT_EQ(calls.wait("request_permission", Json::object()).value, Json("granted"));
  auto shown = calls.wait("notify", {{"title", "Reminder"}, {"body", "Stretch"}});
  EXPECT_EQ(shown.value, Json(nullptr)) << shown.error.value_or("");
  // A missing body is an argument error, not a notification without text.
  EXPECT_EQ(calls.wait("notify", {{"title", "Reminder"}}).error,
            "invalid args `body` for command `notification.notify`: a string is required");
  // The shell's own word just before the program ends: shown before the call returns.
  auto last_word = service->notify_and_wait("Korvane", "Start Korvane to go on.", std::chrono::seconds(10));
  EXPECT_TRUE(last_word.ok()) << last_word.error().message;
}

// A bus of our own on which nobody offers notifications.
class EmptyBus {
 public:
  // Starts a private dbus-daemon whose policy allows everything. Nothing on it owns
  // org.freedesktop.Notifications.
  EmptyBus() {
    folder_ = fs::temp_directory_path() / ("korvane-bus-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "bus.conf")
        << "<busconfig><type>session</type><listen>unix:dir=" << folder_.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>";
    gchar* out = nullptr;
    auto command =
        "dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" + (folder_ / "bus.conf").string();
    // If the daemon cannot be started, the address stays empty, and the test asserts on that.
    if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, nullptr, nullptr)) return;
    std::string text = take_string(out);
    auto newline = text.find('\n');
    // With --print-address=1 and --print-pid=1, both go to stdout: the address on the first line,
    // the pid on the next.
    address_ = text.substr(0, newline);
    pid_ = std::atoi(text.c_str() + newline + 1);
  }
  ~EmptyBus() {
    // pid_ stays 0 when no daemon was started, so nothing is killed.
    if (pid_ > 0) kill(pid_, SIGTERM);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::string& address() const { return address_; }

 private:
  fs::path folder_;
  std::string address_;
  int pid_ = 0;
};

// Runs in a process of its own (as CTest runs every test): the session bus is
// chosen once per process.
TEST(Notifications, WithoutANotificationServiceShowingIsAnErrorText) {
  EmptyBus bus;
  ASSERT_FALSE(bus.address().empty());
  // Must be set before anything in the process connects to the session bus, since the bus is
  // chosen once per process.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  FakeApp app;
  auto service = libnotify_service(app);
  ServiceCalls calls(*service, app);
  auto shown = calls.wait("notify", {{"title", "Reminder"}, {"body", "Stretch"}});
  ASSERT_TRUE(shown.error);
  EXPECT_TRUE(shown.error->starts_with("notification not shown: ")) << *shown.error;
  EXPECT_NE(shown.error->find("org.freedesktop.Notifications"), std::string::npos)
      << *shown.error << " on " << bus.address();
  auto last_word = service->notify_and_wait("Korvane", "Start Korvane to go on.", std::chrono::seconds(10));
  ASSERT_FALSE(last_word.ok());
  // notify_and_wait must fail with exactly the same text as notify.
  EXPECT_EQ(last_word.error().message, *shown.error);
}

}  // namespace
}  // namespace korvane::testing
