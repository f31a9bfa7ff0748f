#pragma once
// Paths of this build folder that tests need. They live in one small unit, so a
// clone in another folder recompiles only that unit, not every test using them.
#include <filesystem>

namespace korvane::testing {

// The built `korvane` launcher, with korvane-shell beside it.
std::filesystem::path built_launcher();
// The page build's list of shared chunks.
std::filesystem::path chunk_list();

}  // namespace korvane::testing
