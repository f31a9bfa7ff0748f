#pragma once
// The single-instance lock: a Unix-domain socket in the user's runtime folder
// ($XDG_RUNTIME_DIR/<identifier>/instance.sock, folder mode 0700). The running
// instance listens on it; a later launch connects, hands over, and ends. Peers of
// another user are refused on both ends, and a socket left by a crashed run is
// replaced.
#include <gio/gio.h>
#include <sys/types.h>

#include <filesystem>

#include "handover/instance_socket.hpp"
#include "korvane/glib_owners.hpp"
#include "shell/services/single_instance/single_instance_service.hpp"

namespace korvane::platform::linux_desktop {

class UnixInstanceLock final : public shell::services::InstanceLock {
 public:
  explicit UnixInstanceLock(std::filesystem::path runtime_root);
  ~UnixInstanceLock() override;

  Result<Outcome> acquire(const std::string& identifier, const shell::services::Handover& ours,
                          std::function<void(shell::services::Handover)> on_handover) override;
  void release() override;

  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  Result<void> listen();
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);

  std::filesystem::path runtime_root_;
  std::filesystem::path socket_path_;
  std::function<void(shell::services::Handover)> on_handover_;
  GObjectPtr<GSocketService> service_;
  ino_t socket_inode_ = 0;
};

// Whether a connecting process may talk to us: only the same user.
bool same_user(GSocket* socket);

}  // namespace korvane::platform::linux_desktop
