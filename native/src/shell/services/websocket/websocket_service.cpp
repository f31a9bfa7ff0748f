/*
 * Serves connect, send and close for the pages, keeping each `PageSocket` in `sockets_` under a
 * numeric id together with the view that opened it. `send` and `close` find their socket through
 * `own_socket`, which also matches the view, so a page reaches only its own sockets. `setup` must
 * create the session before any connect. Closed sockets stay listed so `send` can answer "socket
 * closed". `forget_closed` prunes the older ones on each new connect, and `on_page_gone` drops all
 * of a page's sockets.
 */
#include "shell/services/websocket/websocket_service.hpp"

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/call.hpp"
#include "shell/services/http/session.hpp"
#include "shell/services/websocket/messages.hpp"

namespace korvane::shell::services {

WebSocketService::WebSocketService(uint32_t connect_timeout_ms) : connect_timeout_ms_(connect_timeout_ms) {
  operations_["connect"] = [this](channel::OperationCall& call) { connect(call); };
  operations_["send"] = [this](channel::OperationCall& call) {
    // The text is checked before the socket lookup, so a missing text rejects even for an unknown
    // id.
    auto text = channel::string_argument(call.args, call.operation, "text");
    if (!text) return call.reply.reject(text.error().message);
    PageSocket* socket = own_socket(call);
    if (socket == nullptr) return;
    auto sent = socket->send(*text);
    if (!sent) return call.reply.reject(sent.error().message);
    call.reply.resolve(nullptr);
  };
  operations_["close"] = [this](channel::OperationCall& call) {
    // The code is validated before the lookup, so an invalid code rejects first.
    auto code = socket_messages::close_code_argument(call.args, call.operation);
    if (!code) return call.reply.reject(code.error().message);
    PageSocket* socket = own_socket(call);
    if (socket == nullptr) return;
    socket->close(*code);
    call.reply.resolve(nullptr);
  };
}

Result<void> WebSocketService::setup(App&) {
  // No cookie jar: the handshake carries the page's headers and nothing else.
  session_ = make_soup_session(std::nullopt);
  return success();
}

void WebSocketService::connect(channel::OperationCall& call) {
  auto url = channel::string_argument(call.args, call.operation, "url");
  if (!url) return call.reply.reject(url.error().message);
  auto headers = header_list_argument(call.args, call.operation, "headers");
  if (!headers) return call.reply.reject(headers.error().message);
  auto callback_id = channel::callback_id_argument(call.args, call.operation);
  if (!callback_id) return call.reply.reject(callback_id.error().message);
  // Only an absolute URL with the ws or wss scheme is accepted.
  auto uri = parse_network_uri(*url, "ws", "wss");
  if (!uri) return call.reply.reject("invalid URL: an absolute ws or wss URL is required");
  auto view = call.caller.view;
  // Old closed sockets of this page are pruned before the new one is added.
  forget_closed(view);
  // Ids count up from 1 and are never reused, so a stale id cannot name a newer socket.
  auto id = next_id_++;
  App& app = call.app;
  // The callback captures the app by reference and the view and callback id by value, and it
  // reaches only the page that opened the socket.
  auto socket = std::make_shared<PageSocket>(id, [&app, view, callback = *callback_id](const Json& message) {
    app.deliver_callback(view, callback, message);
  });
  // The entry is added before connecting, so `on_page_gone` can drop a socket that is still
  // connecting.
  sockets_.emplace(id, Entry{view, socket});
  socket->connect(session_.get(), uri.get(), *headers, connect_timeout_ms_, std::move(call.reply));
}

PageSocket* WebSocketService::own_socket(channel::OperationCall& call) {
  auto id = channel::integer_argument(call.args, call.operation, "id");
  if (!id) {
    call.reply.reject(id.error().message);
    return nullptr;
  }
  auto it = sockets_.find(*id);
  // A socket of another page is reported exactly like an unknown id.
  if (it == sockets_.end() || it->second.view != call.caller.view) {
    call.reply.reject("unknown socket id: " + std::to_string(*id));
    return nullptr;
  }
  return it->second.socket.get();
}

void WebSocketService::forget_closed(events::ViewId view) {
  constexpr int kClosedKept = 16;
  int kept = 0;
  for (auto it = sockets_.rbegin(); it != sockets_.rend();) {
    // The walk goes from the highest id, the newest, downward. Because of the `&&`, `kept` counts
    // only this view's closed sockets, so with 20 closed the newest 16 stay and the oldest 4 are
    // erased.
    bool forget = it->second.view == view && it->second.socket->closed() && ++kept > kClosedKept;
    if (forget) {
      // `std::next(it).base()` is the element `it` points to, and the iterator `erase` returns,
      // wrapped as a reverse iterator, points to the next older element.
      it = std::make_reverse_iterator(sockets_.erase(std::next(it).base()));
    } else {
      ++it;
    }
  }
}

void WebSocketService::on_page_gone(App&, events::ViewId view) {
  for (auto it = sockets_.begin(); it != sockets_.end();) {
    if (it->second.view != view) {
      ++it;
      continue;
    }
    // The socket is moved out and its entry erased before `drop`, while the local `shared_ptr`
    // keeps it alive through `drop`.
    auto socket = std::move(it->second.socket);
    it = sockets_.erase(it);
    socket->drop();
  }
}

}  // namespace korvane::shell::services
