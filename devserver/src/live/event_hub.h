#pragma once
// Server events to the live sockets of one account: {type, payload, at}.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "util/clock.h"

namespace devserver {

class EventHub {
 public:
  struct Subscriber {
    std::string userId, deviceId;
    std::function<void(const std::string&)> send;  // one text frame
    std::function<void()> close;                   // ends the socket
  };

  int subscribe(Subscriber subscriber);
  void unsubscribe(int id);

  // Sends {type, payload, at} to every socket of the user.
  void publish(const std::string& userId, const std::string& type, const nlohmann::json& payload, Millis at);
  // Sends a text to every socket (keep-alive).
  void broadcastText(const std::string& text);
  bool connected(const std::string& userId) const;
  std::set<std::string> connectedUsers() const;
  size_t socketCount() const { return subscribers_.size(); }
  // Ends the sockets of a device (revoked) or of a user (signed out everywhere).
  void closeDevice(const std::string& deviceId);
  void closeUser(const std::string& userId);

  static std::string frame(const std::string& type, const nlohmann::json& payload, Millis at);

 private:
  void closeWhere(const std::function<bool(const Subscriber&)>& match);
  std::map<int, Subscriber> subscribers_;
  int nextId_ = 1;
};

}  // namespace devserver
