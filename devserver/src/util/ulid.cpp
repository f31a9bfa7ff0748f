#include "util/ulid.hpp"

#include <sodium.h>

namespace devserver {
namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Adds one to the 80-bit random part; true when it overflowed.
bool increment(std::array<std::uint8_t, 10>& bytes) {
  for (int i = 9; i >= 0; --i) {
    if (++bytes[static_cast<size_t>(i)] != 0) return false;
  }
  return true;
}

}  // namespace

std::string UlidGenerator::next(Millis now) {
  if (now > lastTime_) {
    lastTime_ = now;
    randombytes_buf(lastRandom_.data(), lastRandom_.size());
    lastRandom_[0] &= 0x7f;  // leaves room to count up within one millisecond
  } else if (increment(lastRandom_)) {
    ++lastTime_;
  }
  // 128 bits: 48 of time, 80 of randomness, written as 26 five-bit digits.
  std::array<std::uint8_t, 16> raw{};
  auto t = static_cast<std::uint64_t>(lastTime_);
  for (int i = 5; i >= 0; --i) {
    raw[static_cast<size_t>(i)] = static_cast<std::uint8_t>(t & 0xff);
    t >>= 8;
  }
  for (size_t i = 0; i < 10; ++i) raw[6 + i] = lastRandom_[i];
  std::string out(26, '0');
  // The first digit carries the top 3 bits, then 25 digits of 5 bits each.
  int bit = -2;  // 130 bit positions, the first two are always zero
  for (size_t d = 0; d < 26; ++d, bit += 5) {
    int value = 0;
    for (int b = 0; b < 5; ++b) {
      int pos = bit + b;
      int v = 0;
      if (pos >= 0) v = (raw[static_cast<size_t>(pos / 8)] >> (7 - pos % 8)) & 1;
      value = (value << 1) | v;
    }
    out[d] = kAlphabet[value];
  }
  return out;
}

bool is_ulid(std::string_view text) {
  if (text.size() != 26) return false;
  for (char c : text) {
    bool digit = c >= '0' && c <= '9';
    bool letter = c >= 'A' && c <= 'Z' && c != 'I' && c != 'L' && c != 'O' && c != 'U';
    if (!digit && !letter) return false;
  }
  return true;
}

}  // namespace devserver
