#pragma once
// The libsoup sessions of the HTTP and WebSocket services: proxies from the
// environment and the system settings (GIO's default resolver), TLS against the
// system's trusted roots (glib-networking's default database), no user agent and
// no I/O time limit of their own (the pages set their own limits).
#include <libsoup/soup.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/glib_owners.hpp"

namespace korvane::shell::services {

// An absolute URL with a host whose scheme is one of the two given; null otherwise.
GUriPtr parse_network_uri(const std::string& text, std::string_view scheme, std::string_view secure_scheme);

// With `cookie_file`, cookies are kept in that file (created private to the user).
GObjectPtr<SoupSession> make_soup_session(const std::optional<std::filesystem::path>& cookie_file);

// The text of a URI, for answers; never logged (a query may hold a secret).
std::string uri_text(GUri* uri);

// Same scheme, host and port.
bool same_origin(GUri* a, GUri* b);

}  // namespace korvane::shell::services
