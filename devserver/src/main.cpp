// korvane-devserver: the stand-in for the service's back-end server.
#include <glib-unix.h>

#include <cstdio>
#include <exception>

#include "app/app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
  using namespace devserver;
  std::string error;
  // parse_options fills error on failure. Bad arguments print the error and usage to stderr and
  // exit with 2; --help prints the usage to stdout and exits with 0.
  auto options = parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "korvane-devserver: %s\n%s", error.c_str(), usage_text());
    return 2;
  }
  if (options->help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  try {
    SystemClock clock;
    StdoutConsole console;
    // App is built inside the try, so a failure to start prints its message and exits with 1.
    App app(options->config, clock, console);
    console.line(app.origin());
    console.line(app.startup_note());
    if (options->config.test_controls) console.line("test controls are on (/api/v1/test)");
    korvane::GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
    auto quit = [](gpointer loop) {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_REMOVE;
    };
    // SIGINT and SIGTERM quit the loop, so the stack unwinds and App is destroyed before main
    // returns 0.
    g_unix_signal_add(SIGINT, quit, loop.get());
    g_unix_signal_add(SIGTERM, quit, loop.get());
    g_main_loop_run(loop.get());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane-devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
