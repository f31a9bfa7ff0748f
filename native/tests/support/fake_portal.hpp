#pragma once
// A small stand-in for the desktop's GlobalShortcuts portal on the test session's
// bus: it makes sessions, binds what it is asked to (or declines, as a user may),
// writes down what was asked, and presses a bound shortcut on request.
#include <mutex>
#include <string>
#include <vector>

#include "support/fake_bus_service.hpp"

namespace korvane::testing {

class FakeGlobalShortcutsPortal {
 public:
  // The response code BindShortcuts answers with: 0 bound, 1 declined by the user, 2 ended.
  explicit FakeGlobalShortcutsPortal(std::string bus_name, unsigned bind_response = 0);

  struct Bound {
    std::string session;
    std::string id;
    std::string description;
    std::string preferred_trigger;
  };
  std::vector<Bound> bound() const;
  bool owns_name() const { return service_.owns_name(); }

  // Activated (and, unless `held`, Deactivated) for a bound shortcut, to its client;
  // a held key sends Activated again, as a repeating desktop would.
  void press(const Bound& shortcut, bool held = false);
  void release(const Bound& shortcut);
  // Activated alone, `after_ms` after the signal before: a desktop that never says Deactivated.
  void activate(const Bound& shortcut, guint64 after_ms) { signal(shortcut, "Activated", after_ms); }

 private:
  std::variant<GVariant*, BusError> answer(FakeBusService& service, const BusCall& call);
  std::string request_path(const std::string& sender, GVariant* options) const;
  // Activated or Deactivated, to the shortcut's client, `delay` ms after the one before.
  void signal(const Bound& shortcut, const char* name, guint64 delay);

  unsigned bind_response_;
  mutable std::mutex mutex_;
  std::vector<Bound> bound_;
  std::vector<std::pair<std::string, std::string>> clients_;  // session -> client's unique name
  guint64 time_ = 1000;
  FakeBusService service_;  // last: it answers on its thread as soon as it exists
};

}  // namespace korvane::testing
