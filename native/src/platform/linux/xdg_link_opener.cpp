#include "platform/linux/xdg_link_opener.hpp"

#include <glib.h>

#include <cerrno>

#include "handover/system_error.hpp"
#include "korvane/glib_owners.hpp"

namespace korvane::platform::linux_desktop {
namespace {

// GLib's spawn errors mirror errno values; report them as system errors.
int spawn_error_number(const GError* error) {
  if (error->domain != G_SPAWN_ERROR) return 0;
  switch (error->code) {
    case G_SPAWN_ERROR_NOENT:
      return ENOENT;
    case G_SPAWN_ERROR_ACCES:
      return EACCES;
    case G_SPAWN_ERROR_PERM:
      return EPERM;
    case G_SPAWN_ERROR_NOMEM:
      return ENOMEM;
    case G_SPAWN_ERROR_NOEXEC:
      return ENOEXEC;
    case G_SPAWN_ERROR_NAMETOOLONG:
      return ENAMETOOLONG;
    case G_SPAWN_ERROR_NOTDIR:
      return ENOTDIR;
    case G_SPAWN_ERROR_LOOP:
      return ELOOP;
    case G_SPAWN_ERROR_TXTBUSY:
      return ETXTBSY;
    case G_SPAWN_ERROR_IO:
      return EIO;
    case G_SPAWN_ERROR_NFILE:
      return ENFILE;
    case G_SPAWN_ERROR_MFILE:
      return EMFILE;
    case G_SPAWN_ERROR_INVAL:
      return EINVAL;
    case G_SPAWN_ERROR_ISDIR:
      return EISDIR;
    case G_SPAWN_ERROR_LIBBAD:
      return ELIBBAD;
    default:
      return 0;
  }
}

}  // namespace

Result<void> XdgLinkOpener::open(const std::string& url) {
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  GPid child = 0;
  GErrorSlot error;
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CHILD_INHERITS_STDIN);
  if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, &child, error.out())) {
    int number = spawn_error_number(error.get());
    return Error{number != 0 ? system_error_text(number) : error.message()};
  }
  // Its exit status is never read; the watch only collects the finished process.
  g_child_watch_add(
      child, [](GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }, nullptr);
  return success();
}

}  // namespace korvane::platform::linux_desktop
