/*
 * Makes the first launch for an identifier the running instance and lets later launches hand their
 * request to it over a Unix socket in a private per-user folder. acquire prepares the folder,
 * takes a file lock so simultaneous launches check and bind one at a time, tries to hand over to a
 * listener, and listens itself only when nobody answered. A HandoverReader reads each same-user
 * connection, acknowledges it and passes the decoded hand-over on.
 */
#include "platform/linux/unix_instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "handover/system_error.hpp"

namespace korvane::platform::linux_desktop {
namespace {

using shell::services::decode_handover;
using shell::services::Handover;
using shell::services::kHandoverAcknowledgement;
using shell::services::kMaxHandoverBytes;

// The folder must be ours and private: nobody else may place or reach a socket there.
Result<void> prepare_private_folder(const std::filesystem::path& folder) {
  // A folder that already exists keeps its mode here, so the mode is read and tightened below.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return Error{"cannot create " + folder.string() + ": " + system_error_text(errno)};
  }
  // The mode is read with the caller's uid, and any error from that check ends preparation before
  // chmod runs.
  auto mode = owned_folder_mode(folder, getuid());
  if (!mode) return mode.error();
  if (*mode != 0700 && chmod(folder.c_str(), 0700) != 0) {
    return Error{"cannot make " + folder.string() + " private: " + system_error_text(errno)};
  }
  return success();
}

// Serialises the check-then-bind of simultaneous launches.
class FolderLock {
 public:
  // O_CLOEXEC keeps child processes from inheriting the descriptor and with it the lock; flock
  // waits until any other launch holding the lock closes its descriptor.
  explicit FolderLock(const std::filesystem::path& file) : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // A failed open leaves fd_ negative with no lock taken; acquire reports that with the errno left
  // by the open.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Reads one hand-over from an accepted connection without blocking the loop.
class HandoverReader {
 public:
  HandoverReader(GSocketConnection* connection, std::function<void(Handover)>* on_handover)
      : connection_(retain(connection)), on_handover_(on_handover) {}

  // From here the reader owns itself: the pending read carries it as callback data and on_read
  // takes it back, so it lives exactly as long as a read is outstanding.
  static void start(std::unique_ptr<HandoverReader> reader) { reader.release()->read_more(); }

 private:
  void read_more() {
    GInputStream* input = g_io_stream_get_input_stream(G_IO_STREAM(connection_.get()));
    g_input_stream_read_bytes_async(input, 4096, G_PRIORITY_DEFAULT, nullptr, on_read, this);
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    // Owning the reader first means every early return below deletes it and drops its connection
    // unanswered.
    std::unique_ptr<HandoverReader> self(static_cast<HandoverReader*>(data));
    GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr));
    if (!bytes) return;  // the peer went away; nothing to hand over
    gsize size = 0;
    const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    self->buffer_.append(chunk != nullptr ? chunk : "", size);
    // A peer that sends more than kMaxHandoverBytes is dropped unanswered, whether or not a
    // newline arrived.
    if (self->buffer_.size() > kMaxHandoverBytes) return;
    auto newline = self->buffer_.find('\n');
    // A zero-byte read is the end of the stream: whatever arrived is then decoded even without a
    // newline, since npos as the substr length takes the whole buffer.
    if (size != 0 && newline == std::string::npos) {
      self.release()->read_more();
      return;
    }
    // Only the text before the first newline is decoded, and anything after it is ignored; a
    // message that does not decode gets no acknowledgement.
    auto handover = decode_handover(std::string_view(self->buffer_).substr(0, newline));
    if (!handover) return;
    GOutputStream* output = g_io_stream_get_output_stream(G_IO_STREAM(self->connection_.get()));
    g_output_stream_write_all(output, kHandoverAcknowledgement.data(), kHandoverAcknowledgement.size(), nullptr,
                              nullptr, nullptr);
    // The acknowledgement is written and the connection closed before the callback runs, so the
    // sender is not kept waiting on whatever the callback does.
    g_io_stream_close(G_IO_STREAM(self->connection_.get()), nullptr, nullptr);
    (*self->on_handover_)(std::move(*handover));
  }

  GObjectPtr<GSocketConnection> connection_;
  std::function<void(Handover)>* on_handover_;
  std::string buffer_;
};

}  // namespace

bool same_user(GSocket* socket) {
  return peer_user(g_socket_get_fd(socket)) == getuid();
}

UnixInstanceLock::UnixInstanceLock(std::filesystem::path runtime_root) : runtime_root_(std::move(runtime_root)) {}

UnixInstanceLock::~UnixInstanceLock() {
  release();
}

Result<UnixInstanceLock::Outcome> UnixInstanceLock::acquire(const std::string& identifier, const Handover& ours,
                                                            std::function<void(Handover)> on_handover) {
  auto folder = instance_folder(runtime_root_, identifier);
  if (auto ready = prepare_private_folder(folder); !ready) return ready.error();
  socket_path_ = instance_socket(folder);
  on_handover_ = std::move(on_handover);

  FolderLock lock(instance_lock_file(folder));
  if (!lock.held()) return Error{"cannot lock " + folder.string() + ": " + system_error_text(errno)};
  // Done while holding the lock, so two launches cannot both find nobody listening and both bind.
  auto handed = hand_over(socket_path_, ours, getuid());
  if (!handed) return handed.error();
  // Sent is handed over, said so or not: the message waits in the socket for a busy
  // instance to read it.
  if (*handed != HandOverOutcome::NobodyListening) return Outcome::HandedOver;
  if (auto listening = listen(); !listening) return listening.error();
  return Outcome::Acquired;
}

Result<void> UnixInstanceLock::listen() {
  struct stat info {};
  // lstat examines the path itself rather than a link's target; anything but a socket is refused
  // rather than removed.
  if (lstat(socket_path_.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) return Error{socket_path_.string() + " exists and is not a socket"};
    unlink(socket_path_.c_str());  // stale: nobody answered on it
  }
  service_ = adopt(g_socket_service_new());
  auto address = adopt(g_unix_socket_address_new(socket_path_.c_str()));
  GErrorSlot error;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, error.out())) {
    service_.reset();
    return Error{"cannot listen on " + socket_path_.string() + ": " + error.message()};
  }
  // Narrowed to owner-only after the bind; the recorded inode lets release tell this socket from
  // one that has replaced it.
  chmod(socket_path_.c_str(), 0600);
  if (stat(socket_path_.c_str(), &info) == 0) socket_inode_ = info.st_ino;
  g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
  g_socket_service_start(service_.get());
  return success();
}

gboolean UnixInstanceLock::on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* self = static_cast<UnixInstanceLock*>(data);
  // Another user's process is not heard at all.
  if (!same_user(g_socket_connection_get_socket(connection))) {
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }
  // The reader holds a pointer to on_handover_, not a copy, so this lock must stay alive while
  // readers are pending.
  HandoverReader::start(std::make_unique<HandoverReader>(connection, &self->on_handover_));
  // Returning TRUE marks the connection as handled, so no further incoming handler runs for it.
  return TRUE;
}

void UnixInstanceLock::release() {
  // Does nothing when not listening, so the destructor may call it after an explicit release or
  // after a hand-over.
  if (!service_) return;
  g_socket_service_stop(service_.get());
  g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
  // Disconnecting by this pointer keeps any later incoming signal from reaching a lock that is
  // gone.
  g_signal_handlers_disconnect_by_data(service_.get(), this);
  service_.reset();
  // Remove the socket only if it is still the one we made.
  struct stat info {};
  if (stat(socket_path_.c_str(), &info) == 0 && info.st_ino == socket_inode_) unlink(socket_path_.c_str());
}

}  // namespace korvane::platform::linux_desktop
