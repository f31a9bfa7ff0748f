/*
 * Answers requests on the application's scheme from an asset table. register_app_scheme gives
 * WebKit a heap copy of the settings, along with a function that deletes it, and WebKit passes
 * that copy to serve on each request. serve asks assets::respond_to for the request's URI. It
 * finishes the request either with a not-found error or with a 200 response that streams the body
 * and carries the answer's content type and headers.
 */
#include "shell/gtk/scheme_handler.hpp"

#include "korvane/glib_owners.hpp"
#include "shell/assets/asset_response.hpp"
#include "shell/channel/origin.hpp"

namespace korvane::shell::gtk {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& settings = *static_cast<const SchemeSettings*>(data);
  auto answer =
      assets::respond_to(*settings.table, settings.content_security_policy, webkit_uri_scheme_request_get_uri(request));
  // A failed lookup finishes the request with a GIO not-found error carrying the lookup's message;
  // its owner frees the error when serve returns.
  if (!answer) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, answer.error().message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  // The body moves to the heap so the GBytes can point at it without a copy; the free function
  // deletes the string when the last reference to the bytes is dropped, which can be after serve
  // returns.
  auto* body = new std::string(std::move(answer->body));
  auto length = static_cast<gint64>(body->size());
  GBytesPtr bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer->headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers over
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

// The settings are moved into the heap copy that WebKit holds; the table pointer inside must stay
// valid for as long as the scheme can be served.
void register_app_scheme(WebKitWebContext* context, SchemeSettings settings) {
  std::string scheme(channel::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, new SchemeSettings(std::move(settings)),
                                         [](gpointer p) { delete static_cast<SchemeSettings*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace korvane::shell::gtk
