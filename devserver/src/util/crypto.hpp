#pragma once
// Secrets: random tokens and codes, token digests, password hashes (libsodium).
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Argon2id costs. Standard (19 MiB, two passes) is the stand-in's own: a commonly
// recommended floor that keeps fifty sign-ins at once from queueing for seconds.
// Interactive (64 MiB) is libsodium's desktop setting; Minimal is for tests only.
enum class PasswordCost { Standard, Interactive, Minimal };

void crypto_init();  // once, before anything below

// A URL-safe random token of 43 characters (256 bits).
std::string random_token();
// A code of `digits` decimal digits.
std::string random_digits(int digits);
// Upper-case letters and digits without look-alikes.
std::string random_code(int length);
// Hex digest of a token; what the database keeps in place of the token.
std::string token_digest(std::string_view token);

std::string hash_password(std::string_view password, PasswordCost cost);
bool verify_password(std::string_view password, const std::string& hash);

}  // namespace devserver
