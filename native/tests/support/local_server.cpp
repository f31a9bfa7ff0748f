/*
 * Serves a test's HTTP and WebSocket handlers from libsoup on a loopback port the system picks. It
 * also builds a TCP listener whose accept queue is already full, so a client's connect hangs.
 */
#include "support/local_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace korvane::testing {

LocalServer::LocalServer() : server_(adopt(soup_server_new(nullptr, nullptr))) {
  GErrorSlot error;
  // Port 0 asks the kernel for a free port; a failure throws with GLib's message.
  if (!soup_server_listen_local(server_.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, error.out())) {
    throw std::runtime_error(error.message());
  }
  GSList* uris = soup_server_get_uris(server_.get());
  // The port comes from the first URI the server reports once listening has succeeded.
  port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

void LocalServer::handle(const std::string& path, Handler handler) {
  // The handler moves to the heap and libsoup owns it from here on; the destroy notify deletes it.
  auto* owned = new Handler(std::move(handler));
  soup_server_add_handler(
      server_.get(), path.c_str(),
      [](SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
        (*static_cast<Handler*>(data))(message, path);
      },
      owned, [](gpointer data) { delete static_cast<Handler*>(data); });
}

void LocalServer::handle_websocket(const std::string& path, SocketHandler handler) {
  auto* owned = new SocketHandler(std::move(handler));
  soup_server_add_websocket_handler(
      server_.get(), path.c_str(), nullptr, nullptr,
      [](SoupServer*, SoupServerMessage* message, const char*, SoupWebsocketConnection* connection, gpointer data) {
        (*static_cast<SocketHandler*>(data))(connection, message);
      },
      owned, [](gpointer data) { delete static_cast<SocketHandler*>(data); });
}

std::string LocalServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalServer::ws_url(const std::string& path) const {
  return "ws://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

// Port and address are put in network byte order; port 0 lets bind choose the port.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

SilentListener::SilentListener() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  auto address = loopback(0);
  // A backlog of 0 keeps the accept queue as short as the kernel allows, so only a few connections
  // fill it.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 0) != 0) {
    throw std::runtime_error("cannot listen");
  }
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Fill the accept queue; once full, the kernel leaves new connections unanswered.
  for (int i = 0; i < 16; ++i) {
    // Non-blocking, so connect returns at once; a connection the queue took becomes writable,
    // while one past the limit stays pending.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    auto target = loopback(port_);
    connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target);
    fillers_.push_back(fd);
    pollfd wait{fd, POLLOUT, 0};
    // A 100 ms poll timeout means this connect got no answer. If all 16 connections are answered,
    // the constructor throws.
    if (poll(&wait, 1, 100) == 0) return;  // this one hangs: the queue is full
  }
  throw std::runtime_error("the accept queue never filled");
}

// The listener never accepted the fillers; closing them releases the queue.
SilentListener::~SilentListener() {
  for (int fd : fillers_) close(fd);
  close(listener_);
}

std::string SilentListener::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

}  // namespace korvane::testing
