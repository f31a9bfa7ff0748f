// The account's service settings.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"

namespace devserver {
namespace {

// "+", a digit 1-9, then 6 to 14 more digits.
bool is_phone(const std::string& s) {
  // The length limits of 8 to 16 include the "+", so 7 to 15 digits in all. Checking the size
  // first also keeps s[1] in range.
  if (s.size() < 8 || s.size() > 16 || s[0] != '+' || s[1] < '1' || s[1] > '9') return false;
  for (size_t i = 2; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Keeps current whenever integer_in gives no value, so an absent key leaves that setting
// unchanged.
int minutes_in(const Body& b, const char* key, int current, int min, int max) {
  auto v = b.integer_in(key, min, max);
  return v ? static_cast<int>(*v) : current;
}

Response settings(Ctx& ctx) {
  return Response::json(to_json(ctx.work().settings()));
}

// Starts from the stored settings and overwrites only the keys the body carries, so an empty PATCH
// saves the same values back.
Response update_settings(Ctx& ctx) {
  Body b = ctx.body("SettingsUpdateRequest");
  Work& w = ctx.work();
  Settings s = w.settings();
  s.important_expire_after_min = minutes_in(b, "importantExpireAfterMin", s.important_expire_after_min, 5, 720);
  s.critical_expire_after_min = minutes_in(b, "criticalExpireAfterMin", s.critical_expire_after_min, 5, 720);
  s.call_after_min = minutes_in(b, "callAfterMin", s.call_after_min, 5, 120);
  s.snooze_short_min = minutes_in(b, "snoozeShortMin", s.snooze_short_min, 5, 120);
  if (auto level = b.one_of("callFromLevel", enums::kCallFromLevel)) s.call_from_level = *level;
  // has() tells an absent key from a null one: absent keeps the phone, null clears it, and a
  // string must pass is_phone before it is stored.
  if (b.has("escalationPhone")) {
    auto phone = b.text("escalationPhone");
    if (phone && !is_phone(*phone)) throw ApiError::validation("Use international form, e.g. +972501234567");
    s.escalation_phone = phone;
  }
  return Response::json(to_json(w.update_settings(std::move(s))));
}

}  // namespace

void add_settings_routes(RouteGroup& api) {
  api.add("GET", "/settings", Access::Account, settings);
  // Only the read passes Access::Account here; change() takes no access argument.
  api.change("PATCH", "/settings", update_settings);
}

}  // namespace devserver
