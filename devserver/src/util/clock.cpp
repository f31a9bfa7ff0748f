/*
 * Gets wall time from GLib in microseconds and truncates it to milliseconds.
 */
#include "util/clock.hpp"

#include <glib.h>

namespace devserver {

Millis SystemClock::now() const {
  return g_get_real_time() / 1000;
}

}  // namespace devserver
