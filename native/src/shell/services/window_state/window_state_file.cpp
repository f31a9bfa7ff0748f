/*
 * Reads the saved-positions file under a size cap, parses its JSON into records by label, and
 * writes the records back as indented JSON. Parsing is lenient: entries that are not objects are
 * skipped, and each field keeps its default unless it is present with the right type and in range,
 * so a partly damaged file still yields records.
 */
#include "shell/services/window_state/window_state_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/core/json.hpp"

namespace korvane::shell::services {
namespace {

// An integer is taken only when it fits T: x 3000000000 leaves an int32 field at 0, and a width of
// -5 leaves a uint32 at 0. A non-integer such as 12.5 is ignored.
template <class T>
void read_field(const Json& object, const char* key, T& field) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) field = it->get<bool>();
  } else {
    if (it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<T>::min() &&
        it->get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max())) {
      field = static_cast<T>(it->get<int64_t>());
    }
  }
}

// Closes the descriptor on every return path; it cannot be copied, so no descriptor is closed
// twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Result<std::string> read_window_state_file(const std::string& path, std::size_t cap) {
  // Non-blocking, so a FIFO cannot hold the start; no link is followed.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return Error{std::string(std::strerror(errno))};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Error{std::string(std::strerror(errno))};
  if (!S_ISREG(info.st_mode)) return Error{"not a regular file"};
  // Rejects early by the size fstat reports, before any reading.
  if (static_cast<std::size_t>(info.st_size) > cap) {
    return Error{"larger than " + std::to_string(cap) + " bytes"};
  }
  // The buffer is cap+1 bytes so a file that grew after fstat is caught: filling all cap+1 bytes
  // means it is too long.
  std::string text(cap + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    ssize_t got = ::read(file.get(), text.data() + length, text.size() - length);
    // A read interrupted by a signal is retried rather than failing the whole read.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error{std::string(std::strerror(errno))};
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  if (length > cap) return Error{"larger than " + std::to_string(cap) + " bytes"};  // it grew meanwhile
  text.resize(length);
  return text;
}

Result<WindowStates> parse_window_states(std::string_view text) {
  // Parsed without exceptions; invalid JSON comes back as a discarded value instead of throwing.
  auto json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Error{"the saved window state is not a JSON object"};
  WindowStates states;
  for (const auto& [label, value] : json.items()) {
    if (!value.is_object()) continue;
    WindowStateRecord record;
    read_field(value, "width", record.width);
    read_field(value, "height", record.height);
    read_field(value, "x", record.x);
    read_field(value, "y", record.y);
    read_field(value, "prev_x", record.prev_x);
    read_field(value, "prev_y", record.prev_y);
    read_field(value, "maximized", record.maximized);
    read_field(value, "visible", record.visible);
    read_field(value, "decorated", record.decorated);
    read_field(value, "fullscreen", record.fullscreen);
    states[label] = record;
  }
  return states;
}

std::string serialize_window_states(const WindowStates& states) {
  Json json = Json::object();
  for (const auto& [label, r] : states) {
    json[label] = Json{{"width", r.width},
                       {"height", r.height},
                       {"x", r.x},
                       {"y", r.y},
                       {"prev_x", r.prev_x},
                       {"prev_y", r.prev_y},
                       {"maximized", r.maximized},
                       {"visible", r.visible},
                       {"decorated", r.decorated},
                       {"fullscreen", r.fullscreen}};
  }
  // Dumped with two-space indentation, as the header describes.
  return json.dump(2);
}

}  // namespace korvane::shell::services
