#pragma once
// One HTTP exchange as the routes see it, free of the server library.
#include <functional>
#include <map>
#include <memory>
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

struct Response;

// Slow work a handler hands off the main loop (a password hash), so that it
// holds no other request: `off_loop` runs on a worker thread and touches only
// what it captured; `finish` runs back on the main loop and gives the answer.
struct Deferred {
  std::function<void()> off_loop;
  std::function<Response()> finish;
};

struct Response {
  int status = 200;
  std::string content_type;  // empty: no body
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::shared_ptr<Deferred> later;  // set: the answer comes from `later->finish`

  static Response after(std::function<void()> off_loop, std::function<Response()> finish) {
    Response r;
    r.later = std::make_shared<Deferred>(Deferred{std::move(off_loop), std::move(finish)});
    return r;
  }

  static Response json(const nlohmann::json& value, int status = 200) {
    return {status, "application/json", value.dump(), {}, nullptr};
  }
  static Response no_content() { return {204, "", "", {}, nullptr}; }
  static Response html(std::string page, int status = 200) {
    return {status, "text/html; charset=utf-8", std::move(page), {}, nullptr};
  }
};

}  // namespace devserver
