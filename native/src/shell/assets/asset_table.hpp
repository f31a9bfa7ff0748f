#pragma once
// The pages, scripts, styles and fonts compiled into the executable, each stored
// brotli-compressed under its path ("/index.html", "/assets/...").
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::shell::assets {

struct AssetEntry {
  std::string_view path;          // begins with "/"
  std::string_view content_type;  // derived from the extension at build time
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t size;  // decompressed
};

class AssetTable {
 public:
  // `entries` must be sorted by path (the generator writes them so).
  explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

  // Looks a path up exactly; a path without its leading "/" gets one.
  const AssetEntry* find(std::string_view path) const;
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

// The entry's bytes, decompressed.
Result<std::string> decompress(const AssetEntry& entry);

}  // namespace korvane::shell::assets
