/*
 * Manages start at login as a desktop key file: enabling writes the file with the program's name
 * and command, disabling deletes it, and the enabled check reads it back. desktop_exec_line turns
 * the command vector into the Exec value, quoting and escaping by desktop-entry rules.
 */
#include "platform/linux/xdg_autostart.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>

#include "handover/system_error.hpp"
#include "korvane/glib_owners.hpp"

namespace korvane::platform::linux_desktop {
namespace {

constexpr const char* kGroup = "Desktop Entry";

// An empty argument, or one holding a space or shell-special character, is wrapped in double
// quotes.
bool needs_quotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

}  // namespace

// Example: {"/usr/bin/app", "a b", "50%"} gives /usr/bin/app "a b" 50%%.
std::string desktop_exec_line(const std::vector<std::string>& command) {
  std::string line;
  for (const auto& argument : command) {
    if (!line.empty()) line += ' ';
    std::string escaped;
    for (char c : argument) {
      if (c == '%') {
        escaped += "%%";  // a field code otherwise
        continue;
      }
      // These four characters are backslash-escaped, as the desktop-entry rules require inside
      // quotes.
      if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
      escaped += c;
    }
    line += needs_quotes(argument) ? "\"" + escaped + "\"" : escaped;
  }
  return line;
}

XdgAutostartEntry::XdgAutostartEntry(std::filesystem::path file, std::string name, std::vector<std::string> command)
    : file_(std::move(file)), name_(std::move(name)), command_(std::move(command)) {}

// A missing file means disabled; any other read error is returned.
Result<bool> XdgAutostartEntry::is_enabled() {
  GKeyFilePtr keys(g_key_file_new());
  GErrorSlot error;
  if (!g_key_file_load_from_file(keys.get(), file_.c_str(), G_KEY_FILE_NONE, error.out())) {
    if (g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) return false;
    return Error{"autostart: " + error.message()};
  }
  auto flag = [&](const char* key, bool fallback) {
    GErrorSlot missing;
    gboolean value = g_key_file_get_boolean(keys.get(), kGroup, key, missing.out());
    // A missing or non-boolean key yields the fallback.
    return missing ? fallback : value != FALSE;
  };
  // Enabled unless Hidden is true or X-GNOME-Autostart-enabled is false, so a file with neither
  // key counts as enabled.
  return !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true);
}

Result<void> XdgAutostartEntry::enable() {
  auto folder = file_.parent_path();
  // Creating the folder first lets the save succeed in a fresh home; folders that already exist
  // keep their mode.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return Error{"autostart: cannot create " + folder.string() + ": " + system_error_text(errno)};
  }
  GKeyFilePtr keys(g_key_file_new());
  g_key_file_set_string(keys.get(), kGroup, "Type", "Application");
  g_key_file_set_string(keys.get(), kGroup, "Name", name_.c_str());
  g_key_file_set_string(keys.get(), kGroup, "Exec", desktop_exec_line(command_).c_str());
  // Once the program is removed, the session skips the entry it left in the home.
  if (!command_.empty()) g_key_file_set_string(keys.get(), kGroup, "TryExec", command_.front().c_str());
  g_key_file_set_boolean(keys.get(), kGroup, "Terminal", FALSE);
  g_key_file_set_boolean(keys.get(), kGroup, "X-GNOME-Autostart-enabled", TRUE);
  GErrorSlot error;
  // Writes the whole file from the new key file, so keys added to it by hand are not kept.
  if (!g_key_file_save_to_file(keys.get(), file_.c_str(), error.out())) return Error{"autostart: " + error.message()};
  return success();
}

Result<void> XdgAutostartEntry::disable() {
  // An absent file counts as success, so disabling can be repeated.
  if (g_unlink(file_.c_str()) != 0 && errno != ENOENT) {
    return Error{"autostart: cannot remove " + file_.string() + ": " + system_error_text(errno)};
  }
  return success();
}

}  // namespace korvane::platform::linux_desktop
