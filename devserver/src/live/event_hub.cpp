/*
 * Keeps live subscribers by id and sends text, or asks for a close, to those matching a user or a
 * device. Each sending or closing method first copies the matching callbacks and only then calls
 * them, because a callback may close its socket and unsubscribe, which would change subscribers_
 * in the middle of the loop.
 */
#include "live/event_hub.h"

#include <vector>

#include "util/timestamp.h"

namespace devserver {

int EventHub::subscribe(Subscriber subscriber) {
  // Ids start at 1 and only increase, so a removed id is never handed out again.
  int id = nextId_++;
  subscribers_.emplace(id, std::move(subscriber));
  return id;
}

// Erasing an id that is absent does nothing, so a second unsubscribe is harmless.
void EventHub::unsubscribe(int id) { subscribers_.erase(id); }

// The payload is nested exactly as given. at is written as the formatted timestamp, not as raw
// milliseconds.
std::string EventHub::frame(const std::string& type, const nlohmann::json& payload, Millis at) {
  return nlohmann::json{{"type", type}, {"payload", payload}, {"at", formatTimestamp(at)}}.dump();
}

void EventHub::publish(const std::string& userId, const std::string& type, const nlohmann::json& payload, Millis at) {
  // A user with no sockets returns before the frame is built.
  if (!connected(userId)) return;
  std::string text = frame(type, payload, at);
  // Copy first: sending may close a socket, which unsubscribes it.
  std::vector<std::function<void(const std::string&)>> sends;
  for (auto& [id, s] : subscribers_) {
    if (s.userId == userId) sends.push_back(s.send);
  }
  for (auto& send : sends) send(text);
}

void EventHub::broadcastText(const std::string& text) {
  std::vector<std::function<void(const std::string&)>> sends;
  for (auto& [id, s] : subscribers_) sends.push_back(s.send);
  for (auto& send : sends) send(text);
}

// Linear over every subscriber; returns true at the first one belonging to this user.
bool EventHub::connected(const std::string& userId) const {
  for (auto& [id, s] : subscribers_) {
    if (s.userId == userId) return true;
  }
  return false;
}

std::set<std::string> EventHub::connectedUsers() const {
  std::set<std::string> out;
  for (auto& [id, s] : subscribers_) out.insert(s.userId);
  return out;
}

void EventHub::closeWhere(const std::function<bool(const Subscriber&)>& match) {
  std::vector<std::function<void()>> closes;
  for (auto& [id, s] : subscribers_) {
    if (match(s)) closes.push_back(s.close);
  }
  for (auto& close : closes) close();
}

void EventHub::closeDevice(const std::string& deviceId) {
  closeWhere([&](const Subscriber& s) { return s.deviceId == deviceId; });
}

void EventHub::closeUser(const std::string& userId) {
  closeWhere([&](const Subscriber& s) { return s.userId == userId; });
}

}  // namespace devserver
