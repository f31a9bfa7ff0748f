/*
 * Finds embedded assets by path with a binary search over the sorted entry list, and decompresses
 * an entry's brotli bytes into a buffer of its recorded size.
 */
#include "shell/assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace korvane::shell::assets {

const AssetEntry* AssetTable::find(std::string_view path) const {
  std::string with_slash;
  if (!path.starts_with('/')) {
    with_slash = "/" + std::string(path);
    path = with_slash;
  }
  // A binary search, so it depends on the entries being sorted by path.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const AssetEntry& entry, std::string_view key) { return entry.path < key; });
  if (it == entries_.end() || it->path != path) return nullptr;
  return &*it;
}

Result<std::string> decompress(const AssetEntry& entry) {
  std::string out(entry.size, '\0');
  std::size_t decoded = out.size();
  auto status = BrotliDecoderDecompress(entry.compressed_size, entry.compressed, &decoded,
                                        reinterpret_cast<uint8_t*>(out.data()));
  // A length mismatch also counts as corruption, so a returned string has exactly entry.size
  // bytes.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
    return Error{"embedded asset " + std::string(entry.path) + " is corrupt"};
  }
  return out;
}

}  // namespace korvane::shell::assets
