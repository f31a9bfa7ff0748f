/*
 * Returns the build-folder paths baked in at compile time by the KORVANE_BUILT_LAUNCHER and
 * KORVANE_CHUNK_LIST macros.
 */
#include "support/built_paths.hpp"

namespace korvane::testing {

std::filesystem::path built_launcher() {
  return KORVANE_BUILT_LAUNCHER;
}

std::filesystem::path chunk_list() {
  return KORVANE_CHUNK_LIST;
}

}  // namespace korvane::testing
