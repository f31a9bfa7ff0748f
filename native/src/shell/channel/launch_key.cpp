/*
 * Makes the per-launch key from the operating system's randomness and compares a given key with
 * it.
 */
#include "shell/channel/launch_key.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace korvane::shell::channel {

Result<std::string> generate_launch_key() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // `getrandom` may fill fewer bytes than asked, so the loop asks again for the remainder until
    // all 32 bytes are set.
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      // A call interrupted by a signal is retried; any other failure ends key generation with an
      // error.
      if (errno == EINTR) continue;
      return Error{std::string("no random bytes for the launch key: ") + std::strerror(errno)};
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    // Each byte becomes two hex digits, high nibble first: 0xA7 gives "a7".
    key += kHex[b >> 4];
    key += kHex[b & 0xF];
  }
  return key;
}

bool keys_equal(std::string_view expected, std::string_view given) {
  // Only a length mismatch returns early, so timing reveals the length alone.
  if (expected.size() != given.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Every position is visited, with no early exit at the first mismatch.
    diff |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return diff == 0;
}

}  // namespace korvane::shell::channel
