#pragma once
#include <optional>
#include <string>

#include "app/config.h"

namespace devserver {

struct Options {
  Config config;
  bool help = false;
};

// Reads the command line; an error text when it cannot.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace devserver
