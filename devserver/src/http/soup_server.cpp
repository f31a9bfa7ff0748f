#include "http/soup_server.hpp"

#include <stdexcept>

#include "http/api_error.hpp"
#include "util/text.hpp"
#include "util/url_codec.hpp"

namespace devserver {
namespace {

constexpr size_t kMaxBody = 2 * 1024 * 1024;

void write_response(SoupServerMessage* msg, const Response& r) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  for (const auto& [name, value] : r.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (!r.content_type.empty()) {
    soup_server_message_set_response(msg, r.content_type.c_str(), SOUP_MEMORY_COPY, r.body.data(), r.body.size());
  }
  soup_server_message_set_status(msg, static_cast<guint>(r.status), nullptr);
}

}  // namespace

bool read_request(SoupServerMessage* msg, Request& out) {
  out.method = soup_server_message_get_method(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  out.path = g_uri_get_path(uri);
  auto segments = split_path(out.path);
  if (!segments) return false;
  out.segments = std::move(*segments);
  if (const char* query = g_uri_get_query(uri)) out.query = parse_query(query);
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(msg),
      [](const char* name, const char* value, gpointer data) {
        static_cast<Request*>(data)->headers.emplace(ascii_lower(name), value);
      },
      &out);
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  korvane::GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  if (data && size) out.body.assign(data, size);
  return true;
}

HttpServer::HttpServer(int port, Dispatch dispatch) : dispatch_(std::move(dispatch)) {
  server_ = korvane::adopt(soup_server_new("server-header", "korvane-devserver", nullptr));
  soup_server_add_handler(server_.get(), nullptr, &HttpServer::on_request, this, nullptr);
  auto loopback = korvane::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  auto address = korvane::adopt(g_inet_socket_address_new(loopback.get(), static_cast<guint16>(port)));
  korvane::GErrorSlot error;
  if (!soup_server_listen(server_.get(), address.get(), static_cast<SoupServerListenOptions>(0), error.out())) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
  }
  GSList* uris = soup_server_get_uris(server_.get());
  if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

HttpServer::~HttpServer() {
  if (server_) soup_server_disconnect(server_.get());
}

void HttpServer::on_request(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self) {
  static_cast<HttpServer*>(self)->handle(msg);
}

void HttpServer::handle(SoupServerMessage* msg) {
  Request request;
  if (!read_request(msg, request)) {
    ApiError e(400, "BAD_REQUEST", "Malformed path");
    write_response(msg, Response::json(e.envelope(), e.status));
    return;
  }
  if (request.body.size() > kMaxBody) {
    ApiError e(413, "VALIDATION", "The body is too large");
    write_response(msg, Response::json(e.envelope(), e.status));
    return;
  }
  write_response(msg, dispatch_(request));
}

}  // namespace devserver
