/*
 * Writes each console line to standard output and flushes it at once.
 */
#include "core/console.hpp"

#include <cstdio>

namespace devserver {

void StdoutConsole::line(const std::string& text) {
  std::fprintf(stdout, "%s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace devserver
