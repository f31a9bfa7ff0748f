#pragma once
// One WebSocket of a page: opened with the page's handshake headers only, answered
// with its id once open, then every message goes to the page's callback. The shell
// answers pings itself (libsoup does) and takes incoming messages up to 16 MiB.
#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <string>

#include "korvane/glib_owners.hpp"
#include "shell/channel/reply.hpp"
#include "shell/services/http/exchange.hpp"
#include "shell/services/http/http_request.hpp"

namespace korvane::shell::services {

inline constexpr uint64_t kMaxIncomingPayload = 16 * 1024 * 1024;

class PageSocket : public std::enable_shared_from_this<PageSocket> {
 public:
  using Deliver = std::function<void(const Json& message)>;

  PageSocket(int64_t id, Deliver deliver);
  ~PageSocket();
  PageSocket(const PageSocket&) = delete;
  PageSocket& operator=(const PageSocket&) = delete;

  // Answers `reply` with the id once the socket is open, or with the failure.
  void connect(SoupSession* session, GUri* uri, const HeaderList& headers, uint32_t timeout_ms, channel::Reply reply);
  Result<void> send(const std::string& text);
  // Closing a socket that is closed already is no error.
  void close(uint16_t code);
  // The page is gone: nothing more is delivered, and the socket closes.
  void drop();
  bool closed() const { return state_ == State::Closed; }

 private:
  enum class State { Connecting, Open, Closed };

  static void on_connected(GObject* source, GAsyncResult* result, gpointer keep);
  static void on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self);
  static void on_pong(SoupWebsocketConnection*, GBytes* message, gpointer self);
  static void on_error(SoupWebsocketConnection*, GError* error, gpointer self);
  static void on_closed(SoupWebsocketConnection*, gpointer self);

  void give_up(const std::string& reason);
  void deliver(const Json& message);
  void release_connection();

  int64_t id_;
  Deliver deliver_;
  State state_ = State::Connecting;
  GObjectPtr<SoupMessage> handshake_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<SoupWebsocketConnection> connection_;
  channel::Reply reply_{nullptr};
  guint timer_ = 0;
  uint32_t timeout_ms_ = 0;
};

}  // namespace korvane::shell::services
