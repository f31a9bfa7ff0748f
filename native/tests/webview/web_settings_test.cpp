// The settings every view's engine gets, read back from the engine itself.
#include "shell/gtk/web_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::testing {
namespace {

using namespace shell::gtk;

// What the engine says while the settings are made: it refuses a mark it finds out of
// order with a critical warning and keeps its own.
class EngineComplaints {
 public:
  EngineComplaints() { previous_ = g_log_set_default_handler(record, this); }
  ~EngineComplaints() { g_log_set_default_handler(previous_, nullptr); }
  EngineComplaints(const EngineComplaints&) = delete;
  EngineComplaints& operator=(const EngineComplaints&) = delete;
  std::vector<std::string> lines;

 private:
  static void record(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<EngineComplaints*>(self)->lines.emplace_back(message);
  }
  GLogFunc previous_ = nullptr;
};

TEST(MemoryMarks, TheEngineHoldsEachMarkAsIntendedAndRefusesNone) {
  EngineComplaints complaints;
  auto settings = korvane_memory_pressure_settings();
  EXPECT_EQ(complaints.lines, std::vector<std::string>{});
  EXPECT_EQ(webkit_memory_pressure_settings_get_memory_limit(settings.get()), kWebProcessMemoryLimitMiB);
  EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_conservative_threshold(settings.get()), kReleaseCachesFraction);
  EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_strict_threshold(settings.get()), kHurryCollectorFraction);
  // Nothing is ever killed, and the engine looks every 30 s (its default, which the marks are chosen for).
  EXPECT_EQ(webkit_memory_pressure_settings_get_kill_threshold(settings.get()), 0.0);
  EXPECT_EQ(webkit_memory_pressure_settings_get_poll_interval(settings.get()), 30.0);
}

}  // namespace
}  // namespace korvane::testing
