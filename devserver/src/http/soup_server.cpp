/*
 * Bridges libsoup's server to the dispatcher. handle builds a Request with read_request, refuses a
 * malformed path or an oversized body, and writes the dispatcher's Response with write_response. A
 * Response carrying deferred work pauses the message and becomes a Job: a pool thread runs
 * off_loop, then queues finish_on_loop on the main loop, which writes the answer and unpauses the
 * message. jobs_, guarded by jobs_mutex_, holds each Job that has been handed off but not yet
 * answered, so the destructor can drop it. Signals connected in on_request_started enforce
 * kMaxBody while the body is still arriving, before handle runs.
 */
#include "http/soup_server.hpp"

#include <sys/socket.h>

#include <stdexcept>

#include "http/accepted_socket.hpp"
#include "http/api_error.hpp"
#include "http/closing_answer.hpp"
#include "util/text.hpp"
#include "util/url_codec.hpp"

namespace devserver {
namespace {

// Every answer is marked no-store and set to close the connection before the Response's own
// headers are applied, so a Response header with the same name replaces those defaults. With an
// empty content_type no body is set, only the status. SOUP_MEMORY_COPY lets r go out of scope as
// soon as this returns.
void write_response(SoupServerMessage* msg, const Response& r) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  close_after(msg);
  for (const auto& [name, value] : r.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (!r.content_type.empty()) {
    soup_server_message_set_response(msg, r.content_type.c_str(), SOUP_MEMORY_COPY, r.body.data(), r.body.size());
  }
  soup_server_message_set_status(msg, static_cast<guint>(r.status), nullptr);
}

// Reports the cap in whole MiB: kMaxBody of 2097152 bytes gives 2097152 / 1048576 = 2, so the
// message ends "larger than 2 MiB".
ApiError too_large() {
  return ApiError(413, "VALIDATION", "The body is larger than " + std::to_string(kMaxBody / (1024 * 1024)) + " MiB");
}

// Only a body announced by Content-Length can be judged here; any other encoding returns at once
// and is left to on_got_chunk and handle. A length exactly equal to kMaxBody still passes.
void on_got_headers(SoupServerMessage* msg, gpointer) {
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
  if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH) return;
  if (soup_message_headers_get_content_length(headers) <= static_cast<goffset>(kMaxBody)) return;
  // Answered now, on the connection itself: libsoup would read the body first.
  auto e = too_large();
  auto reply = Response::json(e.envelope(), e.status);
  // Takes its own reference on the socket and takes the stream over from libsoup, so the reply
  // goes out on the raw connection and libsoup never reads the body.
  korvane::GObjectPtr<GSocket> socket = korvane::retain(soup_server_message_get_socket(msg));
  korvane::GObjectPtr<GIOStream> stream(soup_server_message_steal_connection(msg));
  // If the connection could not be taken over, nothing is sent from here.
  if (stream)
    answer_and_close(stream.get(), socket.get(), closing_response(reply.status, reply.content_type, reply.body));
}

// Checks the body gathered so far after each chunk. At kMaxBody plus one byte the socket is shut
// down in both directions, so the client gets no answer and the rest of the body is never read.
void on_got_chunk(SoupServerMessage* msg, GBytes*, gpointer) {
  if (static_cast<size_t>(soup_server_message_get_request_body(msg)->length) <= kMaxBody) return;
  // A chunked body past the cap: nothing more of it is read.
  if (GSocket* socket = soup_server_message_get_socket(msg)) g_socket_shutdown(socket, TRUE, TRUE, nullptr);
}

}  // namespace

// One deferred exchange: the message is retained so it outlives the pause, alongside the work, the
// owning server and the idle source id. That id stays 0 until the worker has queued
// finish_on_loop.
struct HttpServer::Job {
  korvane::GObjectPtr<SoupServerMessage> msg;
  std::shared_ptr<Deferred> work;
  HttpServer* server;
  guint idle = 0;
};

void close_after(SoupServerMessage* msg) {
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection", "close");
}

// Fills out in order: the method, the raw path split into segments, the decoded query when there
// is one, the headers, and the flattened body. A path that fails to split returns false and leaves
// out partly filled.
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
        // Names are stored in lower case, so lookups must use the lower-case spelling whatever
        // casing the client sent.
        static_cast<Request*>(data)->headers.emplace(ascii_lower(name), value);
      },
      &out);
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  korvane::GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  // An empty body leaves out.body as it was.
  if (data && size) out.body.assign(data, size);
  return true;
}

// The handler is registered for every path (nullptr). The pool gets one thread per processor and
// is not exclusive. listen runs last, after the server and the pool exist.
HttpServer::HttpServer(int port, Dispatch dispatch) : dispatch_(std::move(dispatch)) {
  server_ = korvane::adopt(soup_server_new("server-header", "korvane-devserver", nullptr));
  soup_server_add_handler(server_.get(), nullptr, &HttpServer::on_request, this, nullptr);
  g_signal_connect(server_.get(), "request-started", G_CALLBACK(&HttpServer::on_request_started), this);
  workers_ =
      g_thread_pool_new(&HttpServer::run_off_loop, this, static_cast<gint>(g_get_num_processors()), FALSE, nullptr);
  listen(port);
}

// The system's backlog, not GLib's ten: a burst of connections waits instead of
// being refused.
void HttpServer::listen(int port) {
  korvane::GErrorSlot error;
  auto fail = [&] {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
  };
  auto socket =
      korvane::adopt(g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, error.out()));
  if (!socket) fail();
  auto loopback = korvane::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  auto address = korvane::adopt(g_inet_socket_address_new(loopback.get(), static_cast<guint16>(port)));
  // The backlog must be set before g_socket_listen, which is the call that applies it.
  g_socket_set_listen_backlog(socket.get(), SOMAXCONN);
  // Binds with address reuse allowed (TRUE), then hands the listening socket to libsoup; if any
  // step fails, fail throws with the GError's message.
  if (!g_socket_bind(socket.get(), address.get(), TRUE, error.out()) || !g_socket_listen(socket.get(), error.out()) ||
      !soup_server_listen_socket(server_.get(), socket.get(), static_cast<SoupServerListenOptions>(0), error.out())) {
    fail();
  }
  // With port 0 the system picks the port. Reading it back from the server's URIs makes port()
  // report the real number.
  GSList* uris = soup_server_get_uris(server_.get());
  if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

HttpServer::~HttpServer() {
  // Running work ends first; answers not yet given are dropped with their messages.
  g_thread_pool_free(workers_, TRUE, TRUE);
  // Once the pool has drained, each remaining Job has queued finish_on_loop but that source has
  // not run. Removing the source before deleting the Job keeps it from touching freed memory.
  for (Job* job : jobs_) {
    if (job->idle != 0) g_source_remove(job->idle);
    delete job;
  }
  if (server_) soup_server_disconnect(server_.get());
}

// Runs as each request starts, before its headers are read, so the size checks are in place before
// any of the body arrives.
void HttpServer::on_request_started(SoupServer*, SoupServerMessage* msg, gpointer) {
  release_listener_reference(msg);
  g_signal_connect(msg, "got-headers", G_CALLBACK(on_got_headers), nullptr);
  g_signal_connect(msg, "got-chunk", G_CALLBACK(on_got_chunk), nullptr);
}

void HttpServer::run_off_loop(gpointer data, gpointer self) {
  auto* job = static_cast<Job*>(data);
  job->work->off_loop();
  auto* server = static_cast<HttpServer*>(self);
  // The lock is held across g_idle_add_full so that finish_on_loop, which takes the same lock,
  // cannot erase and delete the Job before idle is stored.
  std::lock_guard lock(server->jobs_mutex_);
  // At the priority of the sockets, not below them: under a steady stream of requests
  // an idle source would wait for a quiet moment that never comes.
  job->idle = g_idle_add_full(G_PRIORITY_DEFAULT, &HttpServer::finish_on_loop, job, nullptr);
}

// On the main loop, the Job leaves jobs_ first. finish then builds the Response, which is written
// before the unpause so that libsoup sends it. Returning G_SOURCE_REMOVE makes this run only once.
gboolean HttpServer::finish_on_loop(gpointer data) {
  auto* job = static_cast<Job*>(data);
  {
    std::lock_guard lock(job->server->jobs_mutex_);
    job->server->jobs_.erase(job);
  }
  write_response(job->msg.get(), job->work->finish());
  soup_server_message_unpause(job->msg.get());
  delete job;
  return G_SOURCE_REMOVE;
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
  // This check catches a body that still arrived larger than kMaxBody, since over-long
  // Content-Length bodies were already answered in on_got_headers.
  if (request.body.size() > kMaxBody) {
    auto e = too_large();
    write_response(msg, Response::json(e.envelope(), e.status));
    return;
  }
  Response response = dispatch_(request);
  // A Response without later is answered at once, on the main loop.
  if (!response.later) return write_response(msg, response);
  // Paused so libsoup waits for the answer. The Job retains msg, so the message survives until
  // finish_on_loop.
  soup_server_message_pause(msg);
  auto* job = new Job{korvane::retain(msg), std::move(response.later), this};
  {
    std::lock_guard lock(jobs_mutex_);
    // The Job is listed before it is pushed, so the destructor finds it even if the pool has not
    // started it.
    jobs_.insert(job);
  }
  g_thread_pool_push(workers_, job, nullptr);
}

}  // namespace devserver
