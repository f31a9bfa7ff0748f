#pragma once
// How deeply a JSON text nests, read without parsing it: a body nested deeper
// than anything the service takes is refused before any recursive walk sees it.
#include <cstddef>
#include <string_view>

namespace devserver {

inline constexpr std::size_t kMaxJsonDepth = 32;

// True when arrays and objects in the text nest deeper than `limit`.
bool nests_deeper_than(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace devserver
