#pragma once
// Method and path patterns ("/tasks/{id}/snooze") to handlers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.hpp"

namespace devserver {

class Ctx;

enum class Access {
  Public,   // no credentials (sign-in, pages served by the stand-in)
  Account,  // a valid device token in "Authorization: Bearer ..."
};

using Handler = std::function<Response(Ctx&)>;

struct Route {
  std::string method;
  std::vector<std::string> pattern;  // "{}" marks a parameter
  Access access;
  Handler handler;
  bool undoable;  // its changes form an undo group
};

class Router {
 public:
  void add(std::string method, std::string_view pattern, Access access, Handler handler, bool undoable = false);

  struct Match {
    const Route* route = nullptr;
    std::vector<std::string> params;
    bool path_known = false;  // some route has this path, with another method
  };
  Match find(const std::string& method, const std::vector<std::string>& segments) const;

 private:
  std::vector<Route> routes_;
};

// Adds routes under a common path prefix.
class RouteGroup {
 public:
  RouteGroup(Router& router, std::string prefix) : router_(router), prefix_(std::move(prefix)) {}
  void add(std::string method, std::string_view pattern, Access access, Handler handler) {
    router_.add(std::move(method), prefix_ + std::string(pattern), access, std::move(handler), false);
  }
  // A route whose changes the user can undo.
  void change(std::string method, std::string_view pattern, Handler handler) {
    router_.add(std::move(method), prefix_ + std::string(pattern), Access::Account, std::move(handler), true);
  }

 private:
  Router& router_;
  std::string prefix_;
};

}  // namespace devserver
