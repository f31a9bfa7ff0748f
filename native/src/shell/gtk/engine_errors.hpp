#pragma once
// The web engine's fatal errors (GLib's g_error, with no log domain) reach the program
// before the process ends: `on_error` runs with the message and may replace the
// process. When it returns, GLib's own handling follows: the message is written, and
// the process ends as before.
#include <glib.h>

#include <functional>
#include <string_view>

namespace korvane::shell::gtk {

class EngineErrors {
 public:
  using OnError = std::function<void(std::string_view message)>;
  explicit EngineErrors(OnError on_error);
  ~EngineErrors();
  EngineErrors(const EngineErrors&) = delete;
  EngineErrors& operator=(const EngineErrors&) = delete;

 private:
  static void handle(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self);

  OnError on_error_;
  guint handler_ = 0;
};

}  // namespace korvane::shell::gtk
