/*
 * Builds the libsoup session that the HTTP service shares, and parses and compares the URLs it is
 * given. make_soup_session sets no I/O timeout and closes idle connections after 60 seconds. With
 * a cookie file, it adds a text cookie jar that writes back to that file. parse_network_uri,
 * uri_text and same_origin work on GUri values.
 */
#include "shell/services/http/session.hpp"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <string>

namespace korvane::shell::services {

GObjectPtr<SoupSession> make_soup_session(const std::optional<std::filesystem::path>& cookie_file) {
  auto session = adopt(soup_session_new_with_options("timeout", 0U, "idle-timeout", 60U, nullptr));
  if (cookie_file) {
    // The folders made here are private to the user (0700).
    g_mkdir_with_parents(cookie_file->parent_path().c_str(), 0700);
    // The jar holds session cookies: the file is the user's alone from the start.
    int fd = g_open(cookie_file->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // The mode given to open applies only when the file is created; fchmod also narrows a file
      // that already existed.
      fchmod(fd, 0600);
      close(fd);
    }
    // FALSE means not read-only, so cookies the session receives are written to the file.
    auto jar = adopt(soup_cookie_jar_text_new(cookie_file->c_str(), FALSE));
    soup_session_add_feature(session.get(), SOUP_SESSION_FEATURE(jar.get()));
  }
  return session;
}

GUriPtr parse_network_uri(const std::string& text, std::string_view scheme, std::string_view secure_scheme) {
  GUriPtr uri(g_uri_parse(text.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr));
  // A URL with no host or an empty host, such as "http:/path", is refused, as is one that fails to
  // parse.
  if (!uri || g_uri_get_host(uri.get()) == nullptr || *g_uri_get_host(uri.get()) == '\0') return nullptr;
  std::string_view given = g_uri_get_scheme(uri.get());
  if (given != scheme && given != secure_scheme) return nullptr;
  return uri;
}

std::string uri_text(GUri* uri) {
  return take_string(g_uri_to_string(uri));
}

namespace {

int port_of(GUri* uri, const std::string& scheme) {
  // GLib gives -1 when no port is written.
  int port = g_uri_get_port(uri);
  if (port > 0) return port;
  return scheme == "https" || scheme == "wss" ? 443 : 80;
}

}  // namespace

bool same_origin(GUri* a, GUri* b) {
  auto lower = [](const char* text) { return take_string(g_ascii_strdown(text != nullptr ? text : "", -1)); };
  auto scheme_a = lower(g_uri_get_scheme(a));
  auto scheme_b = lower(g_uri_get_scheme(b));
  return scheme_a == scheme_b && lower(g_uri_get_host(a)) == lower(g_uri_get_host(b)) &&
         port_of(a, scheme_a) == port_of(b, scheme_b);
}

}  // namespace korvane::shell::services
