#pragma once
// Small text helpers: code-point counts, trimming, case, splitting.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Unicode code points in UTF-8 text (a surrogate pair's character counts once).
size_t code_points(std::string_view utf8);
// Removes white space and line breaks at both ends (ASCII and Unicode spaces).
std::string trim(std::string_view s);
std::string ascii_lower(std::string_view s);
// Lower case of the whole text (Unicode), for matching words.
std::string fold_case(std::string_view s);
bool contains_hebrew(std::string_view s);
std::vector<std::string> split_lines(std::string_view s);
bool starts_with(std::string_view s, std::string_view prefix);
bool contains(std::string_view s, std::string_view part);
// Whether any of the words is part of the text.
bool contains_any(std::string_view s, std::initializer_list<const char*> words);
// The first `n` code points.
std::string truncate_code_points(std::string_view s, size_t n);

}  // namespace devserver
