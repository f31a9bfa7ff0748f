#pragma once
// Enumerations as the service writes them, in their stored order.
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace devserver::enums {

// A short fixed list of values, held by value so a brace list can be passed anywhere.
class List {
 public:
  static constexpr size_t kMax = 8;
  constexpr List(std::initializer_list<std::string_view> values) {
    for (auto v : values) values_[size_++] = v;  // more than kMax fails to compile where constant
  }
  constexpr const std::string_view* begin() const { return values_; }
  constexpr const std::string_view* end() const { return values_ + size_; }

 private:
  std::string_view values_[kMax] = {};
  size_t size_ = 0;
};

inline constexpr List kCaptureChannel = {"telegram", "desktop", "mobile", "api", "import"};
inline constexpr List kTaskStatus = {"inbox", "todo", "doing", "done", "snoozed", "dropped"};
inline constexpr List kArea = {"job", "project", "personal", "leisure", "admin", "health", "social"};
inline constexpr List kEnergyLevel = {"low", "medium", "high"};
inline constexpr List kActivationCost = {"low", "medium", "high"};
inline constexpr List kReminderLevel = {"normal", "important", "critical"};
inline constexpr List kReminderTargetType = {"task", "event", "free"};
inline constexpr List kReminderState = {"pending", "sent", "escalating", "acked", "expired", "cancelled"};
inline constexpr List kCallMode = {"auto", "always", "never"};
inline constexpr List kCallFromLevel = {"critical", "important", "off"};
inline constexpr List kAckAction = {"done", "snooze", "on_my_way", "cancel"};
inline constexpr List kSnoozePreset = {"short", "15m", "1h", "tonight", "tomorrow"};
inline constexpr List kNoteSource = {"capture",         "import_keep", "import_apple",
                                     "import_whatsapp", "import_file", "manual"};
inline constexpr List kFocusOutcome = {"done", "continue", "break", "interrupted"};
inline constexpr List kMemoryCategory = {"preference", "routine", "health", "people", "work", "other"};
inline constexpr List kLocale = {"he", "en"};
inline constexpr List kDeviceKind = {"desktop", "telegram", "ios"};
inline constexpr List kNowAction = {"done", "snooze", "skip", "start_focus", "stop_focus"};

constexpr bool is_one_of(List list, std::string_view value) {
  for (auto v : list) {
    if (v == value) return true;
  }
  return false;
}

// Position in the stored order; the list's size when absent.
constexpr int rank(List list, std::string_view value) {
  int i = 0;
  for (auto v : list) {
    if (v == value) return i;
    ++i;
  }
  return i;
}

}  // namespace devserver::enums
