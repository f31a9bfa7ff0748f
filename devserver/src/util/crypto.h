#pragma once
// Secrets: random tokens and codes, token digests, password hashes (libsodium).
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

enum class PasswordCost { Interactive, Minimal };

void cryptoInit();  // once, before anything below

// A URL-safe random token of 43 characters (256 bits).
std::string randomToken();
// A code of `digits` decimal digits.
std::string randomDigits(int digits);
// Upper-case letters and digits without look-alikes.
std::string randomCode(int length);
// Hex digest of a token; what the database keeps in place of the token.
std::string tokenDigest(std::string_view token);

std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(std::string_view password, const std::string& hash);

}  // namespace devserver
