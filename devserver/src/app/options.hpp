#pragma once
#include <optional>
#include <string>

#include "core/config.hpp"

namespace devserver {

struct Options {
  Config config;
  bool help = false;
};

// Reads the command line; an error text when it cannot.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
const char* usage_text();
// The build's export of the page contracts.
const char* default_schema_dir();

}  // namespace devserver
