#pragma once
// The single-instance socket as every launch sees it, built on the C library alone
// so that the launcher can use it without loading GLib: where it lies, who may own
// its folder, and the later launch's side of the hand-over. The running instance's
// side (listening, replacing a stale socket) is UnixInstanceLock.
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "handover/message.hpp"
#include "shell/core/result.hpp"

namespace korvane::platform::linux_desktop {

// The user's runtime folder: $XDG_RUNTIME_DIR, else the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache) as GLib falls back; relative values count as unset.
// None when not even a home folder is known.
using EnvironmentLookup = std::function<const char*(const char* name)>;
std::optional<std::filesystem::path> runtime_root(const EnvironmentLookup& variable = std::getenv);

// <runtime root>/<identifier>: mode 0700, owned by the user.
std::filesystem::path instance_folder(const std::filesystem::path& runtime_root, const std::string& identifier);
std::filesystem::path instance_socket(const std::filesystem::path& folder);
// Serialises the check-then-listen of simultaneous first launches.
std::filesystem::path instance_lock_file(const std::filesystem::path& folder);

// The permission bits of `folder`, when it is a folder (not a link to one) that
// `user` owns; otherwise why it may not hold the socket.
Result<mode_t> owned_folder_mode(const std::filesystem::path& folder, uid_t user);

// The user running the process at the other end of a connected Unix socket.
std::optional<uid_t> peer_user(int socket_fd);

// How long a later launch waits for each step of a hand-over.
inline constexpr std::chrono::milliseconds kHandOverLimit{5000};

enum class HandOverOutcome {
  Acknowledged,     // the running instance read it and said so
  Unacknowledged,   // sent, but the peer closed or stayed silent without saying it took it
  NobodyListening,  // no socket, or one left by a run that is gone
};

// Connects to `socket`, makes sure the listener runs as `user`, sends `handover` as
// one line and waits for the acknowledgement. A message over the size cap is
// refused before connecting.
Result<HandOverOutcome> hand_over(const std::filesystem::path& socket, const shell::services::Handover& handover,
                                  uid_t user, std::chrono::milliseconds limit = kHandOverLimit);

// The process's working directory, empty when it cannot be read (removed, too long).
std::string current_directory();

}  // namespace korvane::platform::linux_desktop
