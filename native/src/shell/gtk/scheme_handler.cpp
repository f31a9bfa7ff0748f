#include "shell/gtk/scheme_handler.hpp"

#include "shell/assets/resolve.hpp"
#include "shell/channel/origin.hpp"
#include "shell/core/gobject.hpp"

namespace korvane::shell::gtk {
namespace {

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& settings = *static_cast<const SchemeSettings*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // Only "korvane://localhost/..."; any other host is not ours to serve.
  if (!channel::is_app_page(uri)) return fail(request, "no such page: " + std::string(uri));
  const auto* entry = assets::resolve_request(*settings.table, uri.substr(channel::kOrigin.size()));
  if (entry == nullptr) return fail(request, "the embedded pages are missing");
  auto bytes = assets::decompress(*entry);
  if (!bytes) return fail(request, bytes.error().message);

  auto length = static_cast<gint64>(bytes->size());
  auto* owned = new std::string(std::move(*bytes));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(body));
  g_bytes_unref(body);
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), std::string(entry->content_type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (assets::wants_security_policy(*entry)) {
    soup_message_headers_append(headers, "Content-Security-Policy", settings.content_security_policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers over
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, SchemeSettings settings) {
  std::string scheme(channel::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, new SchemeSettings(std::move(settings)),
                                         [](gpointer p) { delete static_cast<SchemeSettings*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace korvane::shell::gtk
