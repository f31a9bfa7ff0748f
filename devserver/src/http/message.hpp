#pragma once
// One HTTP exchange as the routes see it, free of the server library.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct Request {
  std::string method;
  std::string path;                            // as sent, still encoded
  std::vector<std::string> segments;           // decoded path segments
  std::map<std::string, std::string> query;    // decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::optional<std::string> header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    if (it == headers.end()) return std::nullopt;
    return it->second;
  }
};

struct Response {
  int status = 200;
  std::string content_type;  // empty: no body
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response json(const nlohmann::json& value, int status = 200) {
    return {status, "application/json", value.dump(), {}};
  }
  static Response no_content() { return {204, "", "", {}}; }
  static Response html(std::string page, int status = 200) {
    return {status, "text/html; charset=utf-8", std::move(page), {}};
  }
};

}  // namespace devserver
