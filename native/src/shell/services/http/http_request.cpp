/*
 * Reads the arguments of an HTTP request from a page's JSON call into an HttpRequest and checks
 * each one before use. parse_http_request takes the request id, method, URL, headers, body and
 * connect timeout in turn, and returns the first error it meets. header_list_argument and the two
 * character checks support it and can also be used alone. utf8_text turns received bytes into
 * UTF-8 text.
 */
#include "shell/services/http/http_request.hpp"

#include <glib.h>

#include <limits>

#include "korvane/glib_owners.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"

namespace korvane::shell::services {
using channel::argument_absent;
using channel::integer_argument;
using channel::invalid_arguments_error;

// True only for a non-empty run of ASCII letters, digits and the listed marks. "Content-Type"
// passes and "Content Type" fails at the space. Any byte of 128 or more fails, since it is neither
// ASCII alphanumeric nor one of the listed marks.
bool is_http_token(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    if (g_ascii_isalnum(c)) continue;
    if (std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) return false;
  }
  return true;
}

bool is_header_value(std::string_view text) {
  // The explicit length 3 is what puts the NUL into the searched set; a plain literal would end
  // the set just before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// An absent key gives an empty list. Pairs keep their order, and a repeated header name is kept as
// given.
Result<HeaderList> header_list_argument(const Json& args, std::string_view operation, std::string_view key) {
  HeaderList headers;
  if (argument_absent(args, key)) return headers;
  const auto& list = args.at(std::string(key));
  if (!list.is_array()) return invalid_arguments_error(operation, key, "a list of [name, value] pairs");
  for (const auto& pair : list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return invalid_arguments_error(operation, key, "a list of [name, value] pairs");
    }
    auto name = pair[0].get<std::string>();
    auto value = pair[1].get<std::string>();
    if (!is_http_token(name)) {
      return Error{"invalid header name in `" + std::string(key) + "` of " + std::string(operation),
                   ErrorCategory::InvalidArguments};
    }
    // The value is left out of the text: it may be a credential.
    if (!is_header_value(value)) {
      return Error{"invalid value of the header " + name + " in " + std::string(operation),
                   ErrorCategory::InvalidArguments};
    }
    headers.emplace_back(std::move(name), std::move(value));
  }
  return headers;
}

Result<HttpRequest> parse_http_request(const Json& args, std::string_view operation) {
  HttpRequest request;
  // Each step returns at the first bad argument, so a call with both a bad rid and a bad method
  // reports only the rid.
  auto rid = integer_argument(args, operation, "rid");
  if (!rid) return rid.error();
  request.rid = *rid;
  auto method = args.find("method");
  // The method must be a token, so "GET" passes while "GET /x" and "" fail; its letter case is
  // left as given.
  if (method == args.end() || !method->is_string() || !is_http_token(method->get_ref<const std::string&>())) {
    return invalid_arguments_error(operation, "method", "an HTTP method");
  }
  request.method = method->get<std::string>();
  auto url = channel::string_argument(args, operation, "url");
  if (!url) return url.error();
  request.url = std::move(*url);
  auto headers = header_list_argument(args, operation, "headers");
  if (!headers) return headers.error();
  request.headers = std::move(*headers);
  // A body that is present must be a string. Leaving it out gives no body at all, which is not the
  // same as an empty one.
  if (!argument_absent(args, "body")) {
    const auto& body = args.at("body");
    if (!body.is_string()) return invalid_arguments_error(operation, "body", "a string");
    request.body = body.get<std::string>();
  }
  if (!argument_absent(args, "connect_timeout_ms")) {
    auto timeout = integer_argument(args, operation, "connect_timeout_ms");
    // The accepted range is 0 to 4294967295 milliseconds. Both -1 and 4294967296 are rejected, so
    // the cast below cannot wrap.
    if (!timeout || *timeout < 0 || *timeout > std::numeric_limits<uint32_t>::max()) {
      return invalid_arguments_error(operation, "connect_timeout_ms", "a number of milliseconds");
    }
    request.connect_timeout_ms = static_cast<uint32_t>(*timeout);
  }
  return request;
}

std::string utf8_text(std::string_view bytes) {
  // Valid input is copied unchanged; otherwise GLib's make-valid builds a repaired copy.
  if (g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::string(bytes);
  return take_string(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
}

}  // namespace korvane::shell::services
