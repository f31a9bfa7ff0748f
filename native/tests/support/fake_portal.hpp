#pragma once
// A small stand-in for the desktop's GlobalShortcuts portal on the test session's
// bus: it makes sessions, binds what it is asked to (or declines, as a user may),
// writes down what was asked, and presses a bound shortcut on request. Like current
// portals it makes sessions only for a connection that registered an app id through
// the host registry before its first portal call; or, like older ones, it has no
// registry and asks for no id.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/fake_bus_service.hpp"

namespace korvane::testing {

class FakeGlobalShortcutsPortal {
 public:
  enum class Registry {
    Required,  // current portals: CreateSession needs an app id registered first
    Refuses,   // as current portals to a program they will not register (one in a sandbox)
    Missing,   // older portals: no registry, no app id asked for
  };

  // The response code BindShortcuts answers with: 0 bound, 1 declined by the user, 2 ended.
  explicit FakeGlobalShortcutsPortal(std::string bus_name, unsigned bind_response = 0,
                                     Registry registry = Registry::Required);

  struct Bound {
    std::string session;
    std::string id;
    std::string description;
    std::string preferred_trigger;
  };
  std::vector<Bound> bound() const;
  // The app ids registered, in order.
  std::vector<std::string> registered() const;
  bool owns_name() const { return service_.owns_name(); }

  // Activated (and, unless `held`, Deactivated) for a bound shortcut, to its client;
  // a held key sends Activated again, as a repeating desktop would.
  void press(const Bound& shortcut, bool held = false);
  void release(const Bound& shortcut);
  // Activated alone, `after_ms` after the signal before: a desktop that never says Deactivated.
  void activate(const Bound& shortcut, guint64 after_ms) { signal(shortcut, "Activated", after_ms); }

 private:
  std::variant<GVariant*, BusError> answer(FakeBusService& service, const BusCall& call);
  std::variant<GVariant*, BusError> register_app(const BusCall& call);
  // The first portal call of a connection fixes its app id: the registered one, or none.
  void touched_by(const std::string& sender);
  std::string request_path(const std::string& sender, GVariant* options) const;
  // Activated or Deactivated, to the shortcut's client, `delay` ms after the one before.
  void signal(const Bound& shortcut, const char* name, guint64 delay);

  unsigned bind_response_;
  Registry registry_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> app_ids_;  // by connection, once registered
  std::vector<std::string> registered_;
  std::set<std::string> known_;  // connections whose app id is settled
  std::vector<Bound> bound_;
  std::vector<std::pair<std::string, std::string>> clients_;  // session -> client's unique name
  guint64 time_ = 1000;
  FakeBusService service_;  // last: it answers on its thread as soon as it exists
};

}  // namespace korvane::testing
