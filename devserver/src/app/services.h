#pragma once
// What every operation may use: one of each for the whole server.
#include <string>

#include "app/config.h"
#include "app/console.h"
#include "db/database.h"
#include "live/event_hub.h"
#include "util/clock.h"
#include "util/ulid.h"
#include "validation/request_validator.h"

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
