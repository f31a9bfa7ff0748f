/*
 * Runs one page request through libsoup in stages. send starts the request and a connect timer,
 * on_sent answers the head call with status and headers, read_body splices the whole body into
 * memory, and on_spliced answers the body call; cancel can end any stage. Each asynchronous call
 * holds a heap shared_ptr to the exchange, taken back in its callback, so the object lives until
 * libsoup calls back. stage_ says which reply still waits, and a callback that finds another stage
 * returns without answering. finish runs Finished at most once.
 */
#include "shell/services/http/exchange.hpp"

#include "shell/services/http/session.hpp"

namespace korvane::shell::services {
namespace {

using Keep = std::shared_ptr<HttpExchange>;

// What an asynchronous libsoup call holds on to until its callback has run.
gpointer keep_alive(const Keep& self) {
  // The new shared_ptr is the gpointer handed to libsoup, and take must run exactly once for it,
  // in the callback.
  return new Keep(self);
}
Keep take(gpointer keep) {
  // Owning the heap copy frees it on return, while the copy returned keeps the exchange alive
  // through the callback.
  std::unique_ptr<Keep> owned(static_cast<Keep*>(keep));
  return *owned;
}

}  // namespace

// message_ is built from origin_, which works because origin_ is declared, and so initialized,
// before message_.
HttpExchange::HttpExchange(const HttpRequest& request, GUriPtr uri, Finished finished)
    : rid_(request.rid),
      connect_timeout_ms_(request.connect_timeout_ms),
      origin_(std::move(uri)),
      message_(adopt(soup_message_new_from_uri(request.method.c_str(), origin_.get()))),
      cancellable_(adopt(g_cancellable_new())),
      finished_(std::move(finished)) {
  SoupMessageHeaders* headers = soup_message_get_request_headers(message_.get());
  for (const auto& [name, value] : request.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  if (request.body) {
    GBytesPtr bytes(g_bytes_new(request.body->data(), request.body->size()));
    // Keeps a Content-Type the page gave.
    soup_message_set_request_body_from_bytes(message_.get(), nullptr, bytes.get());
  }
  // Both handlers get a raw this rather than a keep, so the destructor disconnects them by that
  // pointer.
  g_signal_connect(message_.get(), "restarted", G_CALLBACK(on_restarted), this);
  g_signal_connect(message_.get(), "wrote-headers", G_CALLBACK(on_wrote_headers), this);
}

HttpExchange::~HttpExchange() {
  // The timer's callback also holds a raw this, so it is removed before the object goes.
  stop_connect_timer();
  g_signal_handlers_disconnect_by_data(message_.get(), this);
  g_cancellable_cancel(cancellable_.get());
}

void HttpExchange::send(SoupSession* session, channel::Reply reply) {
  head_reply_ = std::move(reply);
  // The timer starts before the send, so connect time counts from here.
  start_connect_timer();
  soup_session_send_async(session, message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(), on_sent,
                          keep_alive(shared_from_this()));
}

void HttpExchange::on_sent(GObject* source, GAsyncResult* result, gpointer keep) {
  // Taking the keep first frees it on every return path.
  auto self = take(keep);
  GErrorSlot error;
  // The finish call runs even when the exchange is already done, so libsoup's result and stream
  // are released.
  auto body = adopt(soup_session_send_finish(SOUP_SESSION(source), result, error.out()));
  if (self->stage_ != Stage::Sending) return;  // cancelled and answered already
  self->stop_connect_timer();
  if (!body) {
    self->stage_ = Stage::Done;
    // A send failure ends the exchange at once, since no body can follow.
    self->head_reply_.reject(error.message());
    return self->finish();
  }
  self->body_ = std::move(body);
  self->stage_ = Stage::Head;
  // The body stream stays unread in body_ until read_body; the exchange is not finished here.
  self->head_reply_.resolve(self->head());
}

Json HttpExchange::head() const {
  SoupMessage* message = message_.get();
  Json headers = Json::array();
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_message_get_response_headers(message));
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) headers.push_back(Json::array({name, value}));
  const char* reason = soup_message_get_reason_phrase(message);
  return Json{{"status", soup_message_get_status(message)},
              {"status_text", reason != nullptr ? reason : ""},
              {"headers", std::move(headers)},
              {"url", uri_text(soup_message_get_uri(message))}};
}

void HttpExchange::read_body(channel::Reply reply) {
  // Only the Head stage can start a read: Sending, Reading and Done are rejected, and the first
  // read is left alone.
  if (stage_ == Stage::Sending) {
    return reply.reject("the reply to request " + std::to_string(rid_) + " has not arrived");
  }
  if (stage_ != Stage::Head) return reply.reject("the body of request " + std::to_string(rid_) + " is being read");
  stage_ = Stage::Reading;
  body_reply_ = std::move(reply);
  sink_ = adopt(g_memory_output_stream_new_resizable());
  // The splice closes both the body stream and the memory sink when it ends.
  auto flags =
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET);
  g_output_stream_splice_async(sink_.get(), body_.get(), flags, G_PRIORITY_DEFAULT, cancellable_.get(), on_spliced,
                               keep_alive(shared_from_this()));
}

void HttpExchange::on_spliced(GObject* source, GAsyncResult* result, gpointer keep) {
  auto self = take(keep);
  GErrorSlot error;
  gssize read = g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, error.out());
  // A cancel that came first already answered body_reply_ and finished.
  if (self->stage_ != Stage::Reading) return;
  self->stage_ = Stage::Done;
  if (read < 0) {
    self->body_reply_.reject("body read failed: " + error.message());
    return self->finish();
  }
  GBytesPtr bytes(g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(self->sink_.get())));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  // A null data pointer, possible for an empty body, reads as empty text.
  auto text = utf8_text(std::string_view(data != nullptr ? data : "", size));
  self->body_reply_.resolve(text);
  self->finish();
}

void HttpExchange::cancel(const std::string& reason) {
  if (stage_ == Stage::Done) return;
  // keep holds the exchange alive through finish, whose Finished callback may release the owner's
  // reference.
  auto keep = shared_from_this();
  auto was = stage_;
  stage_ = Stage::Done;
  stop_connect_timer();
  g_cancellable_cancel(cancellable_.get());
  // Only the reply the stage was waiting on is rejected; in Head nothing waits, since the head was
  // already answered.
  if (was == Stage::Sending) head_reply_.reject(reason);
  if (was == Stage::Reading) body_reply_.reject(reason);
  // An unread body is dropped with its connection.
  body_.reset();
  finish();
}

void HttpExchange::finish() {
  // std::exchange clears finished_ before it runs, so a second finish does nothing.
  if (auto finished = std::exchange(finished_, nullptr)) finished(*this);
}

void HttpExchange::start_connect_timer() {
  stop_connect_timer();
  // Without a connect timeout there is no timer.
  if (!connect_timeout_ms_) return;
  timer_ = g_timeout_add(
      *connect_timeout_ms_,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<HttpExchange*>(data);
        // Cleared first because returning G_SOURCE_REMOVE removes the source, so the
        // stop_connect_timer inside cancel must not remove it again.
        self->timer_ = 0;
        self->cancel("connect timed out after " + std::to_string(*self->connect_timeout_ms_) + " ms");
        return G_SOURCE_REMOVE;
      },
      this);
}

void HttpExchange::stop_connect_timer() {
  if (timer_ == 0) return;
  g_source_remove(timer_);
  timer_ = 0;
}

void HttpExchange::on_restarted(SoupMessage* message, gpointer data) {
  auto* self = static_cast<HttpExchange*>(data);
  // A redirect: credentials never follow the request to another origin.
  if (!same_origin(self->origin_.get(), soup_message_get_uri(message))) {
    soup_message_headers_remove(soup_message_get_request_headers(message), "Authorization");
  }
  // The next hop may need a connection of its own.
  if (self->stage_ == Stage::Sending) self->start_connect_timer();
}

void HttpExchange::on_wrote_headers(SoupMessage*, gpointer data) {
  // The request is on its way: the connection is open.
  static_cast<HttpExchange*>(data)->stop_connect_timer();
}

}  // namespace korvane::shell::services
