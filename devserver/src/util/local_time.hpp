#pragma once
// Wall-clock time in an account's time zone (GLib's zone database).
#include <string>

#include "korvane/glib_owners.hpp"
#include "util/clock.hpp"

namespace devserver {

struct LocalParts {
  int year, month, day, hour, minute, second;
  int weekday;  // 0 = Sunday
};

class TimeZone {
 public:
  // The zone of that name; UTC when the name is unknown.
  static TimeZone named(const std::string& identifier);
  static TimeZone utc();
  // Whether the zone database knows the name.
  static bool known(const std::string& identifier);
  // This machine's zone, by name when it can be told.
  static std::string local_identifier();

  TimeZone(const TimeZone& o);
  TimeZone& operator=(const TimeZone& o);
  TimeZone(TimeZone&&) noexcept = default;
  TimeZone& operator=(TimeZone&&) noexcept = default;
  ~TimeZone() = default;

  const std::string& identifier() const { return id_; }
  Millis from_local(int y, int mo, int d, int h, int mi, int s) const;
  LocalParts to_local(Millis t) const;
  Millis start_of_day(Millis t) const;
  // The instant `minutes` after local midnight of the day that starts at dayStart.
  Millis at_minutes(Millis day_start, int minutes) const;
  // Local midnight `days` days after the day of t.
  Millis add_days(Millis t, int days) const;

 private:
  TimeZone(GTimeZone* zone, std::string id) : zone_(zone), id_(std::move(id)) {}
  korvane::GTimeZonePtr zone_;
  std::string id_;
};

}  // namespace devserver
