/*
 * Keeps a map of live socket subscribers keyed by increasing ids, and sends them text frames or
 * close requests by user, by device or to all. Every sender first copies the callbacks out of the
 * map, because a send or close may unsubscribe and erase entries mid-loop.
 */
#include "core/event_hub.hpp"

#include <vector>

#include "util/timestamp.hpp"

namespace devserver {

int EventHub::subscribe(Subscriber subscriber) {
  // Ids start at 1 and are never reused.
  int id = nextId_++;
  subscribers_.emplace(id, std::move(subscriber));
  return id;
}

void EventHub::unsubscribe(int id) {
  subscribers_.erase(id);
}

std::string EventHub::frame(const std::string& type, const nlohmann::json& payload, Millis at) {
  return nlohmann::json{{"type", type}, {"payload", payload}, {"at", format_timestamp(at)}}.dump();
}

void EventHub::publish(const std::string& user_id, const std::string& type, const nlohmann::json& payload, Millis at) {
  // Nothing is framed when the user has no socket.
  if (!connected(user_id)) return;
  std::string text = frame(type, payload, at);
  // Copy first: sending may close a socket, which unsubscribes it.
  std::vector<std::function<void(const std::string&)>> sends;
  for (auto& [id, s] : subscribers_) {
    if (s.user_id == user_id) sends.push_back(s.send);
  }
  for (auto& send : sends) send(text);
}

void EventHub::broadcast_text(const std::string& text) {
  std::vector<std::function<void(const std::string&)>> sends;
  // The text goes to every subscriber whatever the user, as the keep-alive needs.
  for (auto& [id, s] : subscribers_) sends.push_back(s.send);
  for (auto& send : sends) send(text);
}

bool EventHub::connected(const std::string& user_id) const {
  for (auto& [id, s] : subscribers_) {
    if (s.user_id == user_id) return true;
  }
  return false;
}

// A user with several sockets appears once, since the set drops duplicates.
std::set<std::string> EventHub::connected_users() const {
  std::set<std::string> out;
  for (auto& [id, s] : subscribers_) out.insert(s.user_id);
  return out;
}

void EventHub::close_where(const std::function<bool(const Subscriber&)>& match) {
  std::vector<std::function<void()>> closes;
  for (auto& [id, s] : subscribers_) {
    if (match(s)) closes.push_back(s.close);
  }
  for (auto& close : closes) close();
}

void EventHub::close_device(const std::string& device_id) {
  close_where([&](const Subscriber& s) { return s.device_id == device_id; });
}

void EventHub::close_user(const std::string& user_id) {
  close_where([&](const Subscriber& s) { return s.user_id == user_id; });
}

}  // namespace devserver
