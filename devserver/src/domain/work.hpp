#pragma once
// One unit of change for one account: the operation's time, its changes and
// the events that go out once the database has committed them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services.hpp"
#include "model/records.hpp"
#include "store/changes.hpp"
#include "util/local_time.hpp"

namespace devserver {

class Work {
 public:
  Work(Services& services, std::string user_id, Millis now, bool undoable);

  Services& s;
  const std::string user_id;
  const Millis now;
  Database& db;
  Changes changes;

  std::string new_id() { return s.ids.next(now); }
  const Settings& settings();
  void settings_changed() { settings_.reset(); }
  // Stores the account's settings as changed now, reported as a settings update.
  const Settings& update_settings(Settings changed);
  TimeZone zone();
  // The user's language for texts the stand-in writes ("he" or "en").
  std::string locale();

  // Queued until the operation commits.
  void emit(std::string type, json payload) { events_.emplace_back(std::move(type), std::move(payload)); }
  // Also send a fresh now/next summary when nothing else changed.
  void refresh_now_next() { refreshNowNext_ = true; }
  // Publishes the queued events, entity.changed for every change and, after
  // any change, now_next.updated.
  void publish();

 private:
  std::optional<Settings> settings_;
  std::vector<std::pair<std::string, json>> events_;
  bool refreshNowNext_ = false;
};

}  // namespace devserver
