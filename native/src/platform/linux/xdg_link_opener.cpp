#include "platform/linux/xdg_link_opener.hpp"

#include <glib.h>
#include <spawn.h>
#include <sys/stat.h>

#include "handover/system_error.hpp"

extern char** environ;

namespace korvane::platform::linux_desktop {

Result<void> XdgLinkOpener::open(const std::string& url) {
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // posix_spawnp reports every cause (not found, not allowed, argument too long, no
  // memory...) as an error number, so every failure reads as a system error.
  pid_t child = 0;
  // The mask is the process's: the child takes the one set at the moment it starts.
  const mode_t own = users_umask_ ? umask(*users_umask_) : 0;
  int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (users_umask_) umask(own);
  if (error != 0) return Error{system_error_text(error)};
  // Its exit status is never read; the watch only collects the finished process.
  g_child_watch_add(
      child, [](GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }, nullptr);
  return success();
}

}  // namespace korvane::platform::linux_desktop
