#pragma once
// Server events to the live sockets of one account: {type, payload, at}.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "util/clock.hpp"

namespace devserver {

class EventHub {
 public:
  struct Subscriber {
    std::string user_id, device_id;
    std::function<void(const std::string&)> send;  // one text frame
    std::function<void()> close;                   // ends the socket
  };

  int subscribe(Subscriber subscriber);
  void unsubscribe(int id);

  // Sends {type, payload, at} to every socket of the user.
  void publish(const std::string& user_id, const std::string& type, const nlohmann::json& payload, Millis at);
  // Sends a text to every socket (keep-alive).
  void broadcast_text(const std::string& text);
  bool connected(const std::string& user_id) const;
  std::set<std::string> connected_users() const;
  size_t socket_count() const { return subscribers_.size(); }
  // Ends the sockets of a device (revoked) or of a user (signed out everywhere).
  void close_device(const std::string& device_id);
  void close_user(const std::string& user_id);

  static std::string frame(const std::string& type, const nlohmann::json& payload, Millis at);

 private:
  void close_where(const std::function<bool(const Subscriber&)>& match);
  std::map<int, Subscriber> subscribers_;
  int nextId_ = 1;
};

}  // namespace devserver
