/*
 * Converts between instants in milliseconds and wall-clock parts in a named zone, using GLib's
 * zone database. Each TimeZone holds a GTimeZone reference plus the name it was asked for; copies
 * take an extra reference with g_time_zone_ref, and moves hand the reference over. to_local splits
 * an instant into local parts, and from_local, start_of_day, at_minutes and add_days all go
 * through those parts and back to an instant.
 */
#include "util/local_time.hpp"

#include <glib.h>

#include <cstdlib>
#include <fstream>

namespace devserver {

TimeZone TimeZone::named(const std::string& identifier) {
  // An unknown identifier falls back to UTC rather than failing; known() tells the two cases
  // apart.
  if (GTimeZone* z = g_time_zone_new_identifier(identifier.c_str())) return TimeZone(z, identifier);
  return utc();
}

bool TimeZone::known(const std::string& identifier) {
  GTimeZone* z = identifier.empty() ? nullptr : g_time_zone_new_identifier(identifier.c_str());
  if (z) g_time_zone_unref(z);
  return z != nullptr;
}

TimeZone TimeZone::utc() {
  return TimeZone(g_time_zone_new_utc(), "UTC");
}

std::string TimeZone::local_identifier() {
  // A TZ value starting with ':' is skipped, so a path-style setting falls through to the first
  // word of /etc/timezone, which is used only when GLib knows it.
  if (const char* tz = std::getenv("TZ"); tz && *tz && *tz != ':') {
    if (GTimeZone* z = g_time_zone_new_identifier(tz)) {
      g_time_zone_unref(z);
      return tz;
    }
  }
  std::ifstream file("/etc/timezone");
  std::string name;
  if (file >> name && !name.empty()) {
    if (GTimeZone* z = g_time_zone_new_identifier(name.c_str())) {
      g_time_zone_unref(z);
      return name;
    }
  }
  return "UTC";
}

TimeZone::TimeZone(const TimeZone& o) : zone_(g_time_zone_ref(o.zone_.get())), id_(o.id_) {}

TimeZone& TimeZone::operator=(const TimeZone& o) {
  if (this != &o) {
    zone_.reset(g_time_zone_ref(o.zone_.get()));
    id_ = o.id_;
  }
  return *this;
}

Millis TimeZone::from_local(int y, int mo, int d, int h, int mi, int s) const {
  korvane::GDateTimePtr dt(g_date_time_new(zone_.get(), y, mo, d, h, mi, s));
  // An impossible date gives 0, the epoch, not an error.
  if (!dt) return 0;
  return g_date_time_to_unix(dt.get()) * kSecond;
}

LocalParts TimeZone::to_local(Millis t) const {
  // Rounds toward minus infinity so instants before the epoch land in the right second: -1500
  // gives -2, not -1.
  Millis secs = t >= 0 ? t / kSecond : -((-t + kSecond - 1) / kSecond);
  korvane::GDateTimePtr dt(g_date_time_new_from_unix_utc(secs));
  korvane::GDateTimePtr local(g_date_time_to_timezone(dt.get(), zone_.get()));
  LocalParts p{};
  g_date_time_get_ymd(local.get(), &p.year, &p.month, &p.day);
  p.hour = g_date_time_get_hour(local.get());
  p.minute = g_date_time_get_minute(local.get());
  p.second = g_date_time_get_second(local.get());
  // GLib numbers Monday 1 to Sunday 7; modulo 7 turns Sunday into 0.
  p.weekday = g_date_time_get_day_of_week(local.get()) % 7;
  return p;
}

Millis TimeZone::start_of_day(Millis t) const {
  LocalParts p = to_local(t);
  return from_local(p.year, p.month, p.day, 0, 0, 0);
}

Millis TimeZone::at_minutes(Millis day_start, int minutes) const {
  LocalParts p = to_local(day_start);
  // 570 minutes gives 09:30 local on that day.
  return from_local(p.year, p.month, p.day, minutes / 60, minutes % 60, 0);
}

Millis TimeZone::add_days(Millis t, int days) const {
  LocalParts p = to_local(t);
  // Steps from local midnight by calendar days, so a day of 23 or 25 hours still ends on midnight.
  korvane::GDateTimePtr base(g_date_time_new(zone_.get(), p.year, p.month, p.day, 0, 0, 0));
  korvane::GDateTimePtr moved(g_date_time_add_days(base.get(), days));
  return g_date_time_to_unix(moved.get()) * kSecond;
}

}  // namespace devserver
