#pragma once
#include <optional>
#include <string>

#include "util/crypto.hpp"

namespace devserver {

struct Config {
  int port = 8787;
  std::string data = ":memory:";  // a folder, or ":memory:"
  bool test_controls = false;
  std::string schema_dir;         // request schemas exported from the page contracts
  bool schema_dir_given = false;  // named on the command line: missing is then an error
  PasswordCost password_cost = PasswordCost::Standard;
  bool timers = true;     // the scheduler and keep-alive timers (tests drive them by hand)
  std::string time_zone;  // of new accounts; empty: this machine's zone
};

}  // namespace devserver
