/*
 * The launching side of the single-instance protocol, using only C library calls. runtime_root
 * picks the base folder from the environment or the password database; the path helpers join names
 * under it; owned_folder_mode vets the folder before use. hand_over connects to the socket, checks
 * the peer's user, sends one encoded line and reads a short acknowledgement. SocketFd owns the
 * descriptor for one hand_over, so every early return closes it, and set_limit bounds each
 * blocking step.
 */
#include "handover/instance_socket.hpp"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "handover/system_error.hpp"

namespace korvane::platform::linux_desktop {
namespace {

using shell::services::encode_handover;
using shell::services::Handover;
using shell::services::kHandoverAcknowledgement;
using shell::services::kMaxHandoverBytes;

// Closes the descriptor on destruction; socket() failure leaves -1, which callers must check
// through get(). Copying is deleted so the descriptor is closed only once.
class SocketFd {
 public:
  SocketFd() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~SocketFd() {
    if (fd_ >= 0) close(fd_);
  }
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

void set_limit(int fd, std::chrono::milliseconds limit) {
  timeval time{};
  // 5000 ms gives 5 s and 0 µs; 1500 ms gives 1 s and 500000 µs.
  time.tv_sec = static_cast<time_t>(limit.count() / 1000);
  time.tv_usec = static_cast<suseconds_t>(limit.count() % 1000 * 1000);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);  // also bounds connect
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
}

// Loops over partial sends. MSG_NOSIGNAL makes a closed peer return an error instead of raising
// SIGPIPE, and a send timeout also ends in false, leaving errno for the caller's message.
bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The peer's answer up to its first newline; whatever came when it closed, failed or
// timed out.
std::string read_answer(int fd) {
  std::string answer;
  char chunk[16];
  // Reads in 16-byte chunks until a newline or 64 bytes; a chunk may carry bytes past the newline,
  // and such extra bytes make the comparison with the acknowledgement fail.
  while (answer.find('\n') == std::string::npos && answer.size() < 64) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  return answer;
}

// The variable's value when it is an absolute path.
std::optional<std::filesystem::path> absolute(const char* value) {
  // Unset, empty and relative values all give none.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> home_folder(const EnvironmentLookup& variable) {
  if (auto home = absolute(variable("HOME"))) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  // Any non-zero return, ERANGE included, or no matching entry gives none.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
  return absolute(entry.pw_dir);
}

}  // namespace

// Example: XDG_RUNTIME_DIR "run" (relative) is skipped, XDG_CACHE_HOME is unset and HOME is
// "/home/u", which gives "/home/u/.cache".
std::optional<std::filesystem::path> runtime_root(const EnvironmentLookup& variable) {
  if (auto runtime = absolute(variable("XDG_RUNTIME_DIR"))) return runtime;
  if (auto cache = absolute(variable("XDG_CACHE_HOME"))) return cache;
  if (auto home = home_folder(variable)) return *home / ".cache";
  return std::nullopt;
}

std::filesystem::path instance_folder(const std::filesystem::path& runtime_root, const std::string& identifier) {
  return runtime_root / identifier;
}

std::filesystem::path instance_socket(const std::filesystem::path& folder) {
  return folder / "instance.sock";
}

std::filesystem::path instance_lock_file(const std::filesystem::path& folder) {
  return folder / "instance.lock";
}

// lstat does not follow links, so a symlink to a folder fails S_ISDIR; the 07777 mask keeps the
// setuid, setgid and sticky bits, so an exact 0700 comparison catches them too.
Result<mode_t> owned_folder_mode(const std::filesystem::path& folder, uid_t user) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return Error{folder.string() + ": " + system_error_text(errno)};
  if (!S_ISDIR(info.st_mode)) return Error{folder.string() + " is not a folder"};
  if (info.st_uid != user) return Error{folder.string() + " belongs to another user"};
  return static_cast<mode_t>(info.st_mode & 07777);
}

std::optional<uid_t> peer_user(int socket_fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // The size check rejects a truncated credentials structure.
  if (getsockopt(socket_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

Result<HandOverOutcome> hand_over(const std::filesystem::path& socket, const Handover& handover, uid_t user,
                                  std::chrono::milliseconds limit) {
  auto message = encode_handover(handover);
  // Oversized messages are refused before any socket is made.
  if (message.size() > kMaxHandoverBytes) return Error{"hand-over message too large"};
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Using >= keeps room for the terminating NUL, which the zero-initialised address already
  // supplies.
  if (socket.native().size() >= sizeof address.sun_path) return Error{socket.string() + ": path too long"};
  std::memcpy(address.sun_path, socket.c_str(), socket.native().size());

  SocketFd fd;
  if (fd.get() < 0) return Error{"cannot make a socket: " + system_error_text(errno)};
  set_limit(fd.get(), limit);
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // No socket, or one that nobody listens on any more (a crashed run).
    if (errno == ENOENT || errno == ECONNREFUSED) return HandOverOutcome::NobodyListening;
    return Error{"cannot reach the running instance: " + system_error_text(errno)};
  }
  // An unknown peer (nullopt) also differs from `user`, so it is refused like a foreign one.
  if (peer_user(fd.get()) != user) return Error{socket.string() + " is held by another user's process"};
  if (!send_all(fd.get(), message)) {
    return Error{"cannot hand over to the running instance: " + system_error_text(errno)};
  }
  // Wait (briefly) for the acknowledgement, so the hand-over is read before we end.
  return read_answer(fd.get()) == kHandoverAcknowledgement ? HandOverOutcome::Acknowledged
                                                           : HandOverOutcome::Unacknowledged;
}

std::string current_directory() {
  std::string buffer(4096, '\0');
  // getcwd fails when the path is too long or the folder is gone; c_str() cuts the buffer at the
  // path's terminating NUL.
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.c_str()) : std::string();
}

}  // namespace korvane::platform::linux_desktop
