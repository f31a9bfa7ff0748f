#pragma once
// One HTTP exchange of a page: the request until its status and headers are in,
// then the body until the page reads it or drops it. A cancellation answers the
// waiting call at once; libsoup's own callback, arriving later, finds the
// exchange done and only lets go of what it holds.
#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <string>

#include "korvane/glib_owners.hpp"
#include "shell/channel/reply.hpp"
#include "shell/services/http/http_request.hpp"
#include "shell/services/http/session.hpp"

namespace korvane::shell::services {

class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
 public:
  // Runs once, when the exchange is over (answered, failed or cancelled).
  using Finished = std::function<void(const HttpExchange& exchange)>;

  HttpExchange(const HttpRequest& request, GUriPtr uri, Finished finished);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // Answers `reply` with {status, status_text, headers, url} once the head is in.
  void send(SoupSession* session, channel::Reply reply);
  // Answers `reply` with the whole body as text.
  void read_body(channel::Reply reply);
  // Whatever waits fails with `reason`; the exchange is over.
  void cancel(const std::string& reason);

  bool head_answered() const { return stage_ == Stage::Head || stage_ == Stage::Reading; }

 private:
  enum class Stage { Sending, Head, Reading, Done };

  static void on_sent(GObject* source, GAsyncResult* result, gpointer keep);
  static void on_spliced(GObject* source, GAsyncResult* result, gpointer keep);
  static void on_restarted(SoupMessage* message, gpointer self);
  static void on_wrote_headers(SoupMessage* message, gpointer self);

  Json head() const;
  void start_connect_timer();
  void stop_connect_timer();
  void finish();

  int64_t rid_;
  std::optional<uint32_t> connect_timeout_ms_;
  GUriPtr origin_;
  GObjectPtr<SoupMessage> message_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GInputStream> body_;
  GObjectPtr<GOutputStream> sink_;
  channel::Reply head_reply_{nullptr};
  channel::Reply body_reply_{nullptr};
  Stage stage_ = Stage::Sending;
  guint timer_ = 0;
  Finished finished_;
};

}  // namespace korvane::shell::services
