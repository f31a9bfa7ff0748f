/*
 * Wraps libsodium for random tokens and codes, token digests and password hashing; crypto_init has
 * to succeed before any other call here.
 */
#include "util/crypto.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace devserver {

void crypto_init() {
  // sodium_init returns 1 when libsodium has already started, which still counts as success here.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string random_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded-length macro counts the terminating NUL, so 32 bytes give a 44-byte buffer and a
  // 43-character token after trimming.
  out.resize(out.find('\0'));
  return out;
}

std::string random_digits(int digits) {
  std::string out;
  // randombytes_uniform picks each digit without modulo bias; leading zeros stay, and a count of
  // zero or less gives an empty string.
  for (int i = 0; i < digits; ++i) out.push_back(static_cast<char>('0' + randombytes_uniform(10)));
  return out;
}

std::string random_code(int length) {
  static constexpr char kAlphabet[] = "ABCDEFGHJKMNPQRSTVWXYZ23456789";
  std::string out;
  // sizeof counts the trailing NUL, so subtracting one keeps picks among the 30 symbols.
  for (int i = 0; i < length; ++i) out.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
  return out;
}

std::string token_digest(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  // The 32-byte digest becomes 64 hex digits; the extra byte held sodium_bin2hex's NUL and is
  // dropped.
  hex.pop_back();
  return hex;
}

namespace {

struct Limits {
  unsigned long long ops;
  size_t memory;
};

Limits limits_of(PasswordCost cost) {
  switch (cost) {
    case PasswordCost::Interactive:
      return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    case PasswordCost::Minimal:
      return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    case PasswordCost::Standard:
      break;
  }
  // Standard, and any value outside the listed cases, gets this fixed pair.
  return {2, size_t{19} * 1024 * 1024};
}

}  // namespace

std::string hash_password(std::string_view password, PasswordCost cost) {
  auto [ops, memory] = limits_of(cost);
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops, memory) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  // The stored string carries salt and cost, so verify_password needs no cost argument.
  return out.data();
}

bool verify_password(std::string_view password, const std::string& hash) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace devserver
