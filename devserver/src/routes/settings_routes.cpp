// The account's service settings.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/settings.h"

namespace devserver {
namespace {

// "+", a digit 1-9, then 6 to 14 more digits.
bool isPhone(const std::string& s) {
  if (s.size() < 8 || s.size() > 16 || s[0] != '+' || s[1] < '1' || s[1] > '9') return false;
  for (size_t i = 2; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

int minutesIn(const Body& b, const char* key, int current, int min, int max) {
  auto v = b.integerIn(key, min, max);
  return v ? static_cast<int>(*v) : current;
}

Response settings(Ctx& ctx) { return Response::json(toJson(ctx.work().settings())); }

Response updateSettings(Ctx& ctx) {
  Body b = ctx.body("SettingsUpdateRequest");
  Work& w = ctx.work();
  Settings s = w.settings();
  s.importantExpireAfterMin = minutesIn(b, "importantExpireAfterMin", s.importantExpireAfterMin, 5, 720);
  s.criticalExpireAfterMin = minutesIn(b, "criticalExpireAfterMin", s.criticalExpireAfterMin, 5, 720);
  s.callAfterMin = minutesIn(b, "callAfterMin", s.callAfterMin, 5, 120);
  s.snoozeShortMin = minutesIn(b, "snoozeShortMin", s.snoozeShortMin, 5, 120);
  if (auto level = b.oneOf("callFromLevel", enums::kCallFromLevel)) s.callFromLevel = *level;
  if (b.has("escalationPhone")) {
    auto phone = b.text("escalationPhone");
    if (phone && !isPhone(*phone)) throw ApiError::validation("Use international form, e.g. +972501234567");
    s.escalationPhone = phone;
  }
  s.updatedAt = ctx.now;
  w.changes.updating(Entity::Settings, ctx.userId());
  store::saveSettings(ctx.s.db, ctx.userId(), s);
  w.settingsChanged();
  return Response::json(toJson(s));
}

}  // namespace

void addSettingsRoutes(RouteGroup& api) {
  api.add("GET", "/settings", Access::Account, settings);
  api.change("PATCH", "/settings", updateSettings);
}

}  // namespace devserver
