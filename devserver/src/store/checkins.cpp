#include "store/checkins.h"

namespace devserver::store {
namespace {
OptInt opt(const std::optional<int>& v) { return v ? OptInt(*v) : OptInt(); }
std::optional<int> small(const OptInt& v) { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; }
}  // namespace

void insertCheckin(Database& db, const std::string& userId, const std::string& id, const Checkin& c) {
  db.prepare("INSERT INTO checkins (id, user_id, mood, energy, at) VALUES (?, ?, ?, ?, ?)")
      .bindAll(id, userId, opt(c.mood), opt(c.energy), c.at.value_or(0))
      .run();
}

std::optional<Checkin> latestCheckin(Database& db, const std::string& userId, Millis since) {
  auto s = db.prepare(
      "SELECT mood, energy, at FROM checkins WHERE user_id = ? AND at >= ? ORDER BY at DESC, id DESC LIMIT 1");
  s.bindAll(userId, since);
  if (!s.step()) return std::nullopt;
  return Checkin{small(s.optInt(0)), small(s.optInt(1)), s.integer(2)};
}

}  // namespace devserver::store
