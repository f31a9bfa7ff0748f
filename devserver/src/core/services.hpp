#pragma once
// What every operation may use: one of each for the whole server.
#include <string>

#include "core/config.hpp"
#include "core/console.hpp"
#include "core/event_hub.hpp"
#include "db/database.hpp"
#include "util/clock.hpp"
#include "util/ulid.hpp"
#include "validation/request_validator.hpp"

namespace devserver {

struct Services {
  Config config;
  const Clock& clock;
  Database& db;
  Console& console;
  RequestValidator validator;
  UlidGenerator ids;
  EventHub hub;
  std::string origin;  // "http://127.0.0.1:PORT", for links the stand-in serves itself
};

}  // namespace devserver
