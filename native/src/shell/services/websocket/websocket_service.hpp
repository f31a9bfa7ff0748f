#pragma once
// WebSocket for the pages: a page opens a socket with its handshake headers and
// a callback id; the socket's messages go to that callback of that page only.
// A page's sockets close when it loads a new document or its window goes.
#include <libsoup/soup.h>

#include <map>
#include <memory>

#include "korvane/glib_owners.hpp"
#include "shell/service.hpp"
#include "shell/services/websocket/socket.hpp"

namespace korvane::shell::services {

class WebSocketService final : public Service {
 public:
  static constexpr std::string_view kName = "websocket";
  static constexpr uint32_t kConnectTimeoutMs = 30000;

  explicit WebSocketService(uint32_t connect_timeout_ms = kConnectTimeoutMs);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_page_gone(App& app, events::ViewId view) override;
  const OperationTable& operations() const override { return operations_; }

 private:
  struct Entry {
    events::ViewId view;
    std::shared_ptr<PageSocket> socket;
  };

  void connect(channel::OperationCall& call);
  // The caller's own socket named by `id`; answers the call when there is none.
  PageSocket* own_socket(channel::OperationCall& call);

  // Keeps the page's newest closed sockets (send then says "socket closed"), not all.
  void forget_closed(events::ViewId view);

  uint32_t connect_timeout_ms_;
  GObjectPtr<SoupSession> session_;
  std::map<int64_t, Entry> sockets_;
  int64_t next_id_ = 1;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
