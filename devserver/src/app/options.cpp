/*
 * Reads the developer server's command line into a Config and supplies the usage text. Parsing
 * starts from the defaults plus the build's schema folder, and each option is checked as it is
 * read. The first bad option stops parsing with an error text, and when an option is repeated, its
 * last value wins.
 */
#include "app/options.hpp"

#include <cstdlib>

namespace devserver {

const char* usage_text() {
  return "Usage: korvane-devserver [--host 127.0.0.1] [--port N] [--data DIR|:memory:] [--schemas DIR]\n"
         "                         [--password-cost standard|interactive] [--test-controls]\n"
         "  --host ADDR       127.0.0.1 or localhost: the stand-in listens on the loopback only\n"
         "  --port N          listen on 127.0.0.1:N (default 8787; 0 picks a free port)\n"
         "  --data DIR        keep the data in DIR (default :memory:, gone when the server stops)\n"
         "  --schemas DIR     request schemas exported from the page contracts\n"
         "                    (default: the build's schemas folder)\n"
         "  --password-cost C how hard new password hashes are to make (Argon2id): standard,\n"
         "                    19 MiB (the default), or interactive, 64 MiB\n"
         "  --test-controls   enable the routes under /api/v1/test for end-to-end tests\n"
         "The first line on standard output is the server's address.\n";
}

const char* default_schema_dir() {
  return KORVANE_DEFAULT_SCHEMA_DIR;
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  // The default is set before the loop so that --schemas can replace it.
  o.config.schema_dir = default_schema_dir();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Consumes the next argument as the option's value by advancing i, or records that it is
    // missing.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      // --help only sets a flag, and parsing carries on, so a later bad option still fails.
      o.help = true;
    } else if (arg == "--test-controls") {
      o.config.test_controls = true;
    } else if (arg == "--port") {
      auto v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      long port = std::strtol(v->c_str(), &end, 10);
      // The end pointer must reach the string's end, so "80x" and "" are refused, as are values
      // outside 0 to 65535.
      if (v->empty() || *end || port < 0 || port > 65535) {
        error = "--port takes a number from 0 to 65535";
        return std::nullopt;
      }
      o.config.port = static_cast<int>(port);
    } else if (arg == "--host") {
      auto v = value();
      if (!v) return std::nullopt;
      // The host is only checked and is not stored anywhere.
      if (*v != "127.0.0.1" && *v != "localhost") {
        error = "--host takes 127.0.0.1 or localhost: the stand-in listens on the loopback only";
        return std::nullopt;
      }
    } else if (arg == "--password-cost") {
      auto v = value();
      if (!v) return std::nullopt;
      if (*v == "standard") {
        o.config.password_cost = PasswordCost::Standard;
      } else if (*v == "interactive") {
        o.config.password_cost = PasswordCost::Interactive;
      } else {
        error = "--password-cost takes standard or interactive";
        return std::nullopt;
      }
    } else if (arg == "--data") {
      auto v = value();
      if (!v) return std::nullopt;
      o.config.data = *v;
    } else if (arg == "--schemas") {
      auto v = value();
      if (!v) return std::nullopt;
      o.config.schema_dir = *v;
      // Marking the folder as named turns a missing folder into an error later, unlike the
      // default.
      o.config.schema_dir_given = true;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace devserver
