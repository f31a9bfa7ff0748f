/*
 * Serves the page operations that send HTTP requests, read their bodies and cancel them. Each live
 * exchange is kept in a map keyed by the calling view and the page's own request id. setup builds
 * the shared libsoup session with a cookie jar under the data root, and it must run before any
 * fetch. An exchange removes itself from the map when it ends, and on_page_gone removes and
 * cancels every exchange of a view.
 */
#include "shell/services/http/http_service.hpp"

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/context.hpp"
#include "shell/services/http/session.hpp"

namespace korvane::shell::services {
namespace {

using channel::integer_argument;

constexpr const char* kCookieFileName = "cookies.txt";
constexpr const char* kRequestCancelled = "request cancelled";
constexpr const char* kBodyReadCancelled = "body read cancelled";

}  // namespace

HttpService::HttpService(std::filesystem::path data_root) : data_root_(std::move(data_root)) {
  operations_["fetch"] = [this](channel::OperationCall& call) { fetch(call); };
  operations_["fetch_read_body"] = [this](channel::OperationCall& call) {
    auto rid = integer_argument(call.args, call.operation, "rid");
    if (!rid) return call.reply.reject(rid.error().message);
    auto exchange = find(call, *rid);
    if (!exchange) return call.reply.reject("unknown request id: " + std::to_string(*rid));
    // The reply is handed to the exchange, which answers it when the body has been read or the
    // read fails.
    exchange->read_body(std::move(call.reply));
  };
  // Neither cancellation fails: the exchange may have ended meanwhile.
  operations_["fetch_cancel"] = [this](channel::OperationCall& call) {
    auto rid = integer_argument(call.args, call.operation, "rid");
    if (!rid) return call.reply.reject(rid.error().message);
    if (auto exchange = find(call, *rid)) {
      // The cancel text tells the page which stage was cut: the request before the response head
      // was answered, the body read after it.
      exchange->cancel(exchange->head_answered() ? kBodyReadCancelled : kRequestCancelled);
    }
    call.reply.resolve(nullptr);
  };
  operations_["fetch_cancel_body"] = [this](channel::OperationCall& call) {
    auto rid = integer_argument(call.args, call.operation, "rid");
    if (!rid) return call.reply.reject(rid.error().message);
    auto exchange = find(call, *rid);
    // Before the head is answered this does nothing, so the request itself keeps running.
    if (exchange && exchange->head_answered()) exchange->cancel(kBodyReadCancelled);
    call.reply.resolve(nullptr);
  };
}

Result<void> HttpService::setup(App& app) {
  // The cookie file sits at data_root/identifier/cookies.txt.
  cookie_file_ = data_root_ / app.context().identity.identifier / kCookieFileName;
  session_ = make_soup_session(cookie_file_);
  return success();
}

void HttpService::fetch(channel::OperationCall& call) {
  auto request = parse_http_request(call.args, call.operation);
  if (!request) return call.reply.reject(request.error().message);
  auto uri = parse_network_uri(request->url, "http", "https");
  if (!uri) return call.reply.reject("invalid URL: an absolute http or https URL is required");
  // Ids are per view. Two pages may both use rid 1, but one page may not reuse an id while its
  // exchange still lives.
  Key key{call.caller.view, request->rid};
  if (exchanges_.contains(key)) return call.reply.reject("duplicate request id: " + std::to_string(request->rid));
  auto exchange = std::make_shared<HttpExchange>(*request, std::move(uri), [this, key](const HttpExchange& done) {
    auto it = exchanges_.find(key);
    // The entry is erased only if it still holds this exchange. When on_page_gone has already
    // cleared the key and a newer request reused it, the newer request stays in place.
    if (it != exchanges_.end() && it->second.get() == &done) exchanges_.erase(it);
  });
  // The exchange is recorded before send, so the map already holds it when cancel, read-body or
  // its own done callback looks it up.
  exchanges_.emplace(key, exchange);
  exchange->send(session_.get(), std::move(call.reply));
}

std::shared_ptr<HttpExchange> HttpService::find(const channel::OperationCall& call, int64_t rid) {
  auto it = exchanges_.find(Key{call.caller.view, rid});
  return it != exchanges_.end() ? it->second : nullptr;
}

void HttpService::on_page_gone(App&, events::ViewId view) {
  std::vector<std::shared_ptr<HttpExchange>> gone;
  // Keys sort by view and then by rid. Starting at the view's smallest possible rid therefore
  // visits exactly that view's exchanges and stops at the next view.
  for (auto it = exchanges_.lower_bound(Key{view, INT64_MIN}); it != exchanges_.end() && it->first.first == view;) {
    gone.push_back(it->second);
    it = exchanges_.erase(it);
  }
  // Cancelling runs only after every entry is erased. The shared pointers in gone keep each
  // exchange alive through its cancel, and its done callback then finds no entry to erase.
  for (auto& exchange : gone) exchange->cancel(exchange->head_answered() ? kBodyReadCancelled : kRequestCancelled);
}

}  // namespace korvane::shell::services
