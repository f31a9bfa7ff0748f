#pragma once
#include <optional>
#include <string>

#include "util/crypto.h"

namespace devserver {

struct Config {
  int port = 8787;
  std::string data = ":memory:";  // a folder, or ":memory:"
  bool testControls = false;
  std::string schemaDir;        // request schemas exported from the page contracts
  bool schemaDirGiven = false;  // named on the command line: missing is then an error
  PasswordCost passwordCost = PasswordCost::Interactive;
  bool timers = true;    // the scheduler and keep-alive timers (tests drive them by hand)
  std::string timeZone;  // of new accounts; empty: this machine's zone
};

}  // namespace devserver
