/*
 * Stores mood and energy check-ins with optional values and reads back the newest one from a given
 * time on.
 */
#include "store/checkins.hpp"

namespace devserver::store {
namespace {
// Turns an empty optional into an empty OptInt, so the column gets no value.
OptInt opt(const std::optional<int>& v) {
  return v ? OptInt(*v) : OptInt();
}
std::optional<int> small(const OptInt& v) {
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}
}  // namespace

void insert_checkin(Database& db, const std::string& user_id, const std::string& id, const Checkin& c) {
  // A check-in without a time is stored at 0.
  db.prepare("INSERT INTO checkins (id, user_id, mood, energy, at) VALUES (?, ?, ?, ?, ?)")
      .bind_all(id, user_id, opt(c.mood), opt(c.energy), c.at.value_or(0))
      .run();
}

std::optional<Checkin> latest_checkin(Database& db, const std::string& user_id, Millis since) {
  auto s = db.prepare(
      "SELECT mood, energy, at FROM checkins WHERE user_id = ? AND at >= ? ORDER BY at DESC, id DESC LIMIT 1");
  s.bind_all(user_id, since);
  if (!s.step()) return std::nullopt;
  return Checkin{small(s.opt_int(0)), small(s.opt_int(1)), s.integer(2)};
}

}  // namespace devserver::store
