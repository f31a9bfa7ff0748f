#pragma once
// A file's whole text, for checking what a program wrote.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvane::testing {

// Empty when the file is missing.
inline std::string read_text_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace korvane::testing
